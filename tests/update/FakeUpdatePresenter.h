#pragma once

#include "update/UpdatePresenter.h"

#include <QList>

// Records every alert and answers with the button named in `answer` (-1 when none matches).
class FakeUpdatePresenter final : public UpdatePresenter
{
public:
    int showAlert(const UpdateAlert &alert) override
    {
        shown.append(alert);
        return int(alert.buttons.indexOf(answer));
    }

    QList<UpdateAlert> shown;
    QString answer = QStringLiteral("Remind Me Later");
};
