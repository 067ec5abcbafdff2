#pragma once

#include "platform/AlertPresenter.h"

#include <QList>

#include <memory>

class QAbstractButton;
class QMessageBox;

// Alerts as modal message boxes.
class MessageBoxAlertPresenter final : public AlertPresenter
{
public:
    int runModal(const Alert &alert) override;

    // The box runModal() shows for `alert`; `buttons`, when given, receives its buttons in
    // the alert's order.
    static std::unique_ptr<QMessageBox> createBox(const Alert &alert,
                                                  QList<QAbstractButton *> *buttons = nullptr);
};
