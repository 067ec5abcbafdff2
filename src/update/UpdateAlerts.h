#pragma once

#include "Manifest.h"
#include "platform/AlertPresenter.h"

// The three alerts of the update checker, with their exact wording.
namespace UpdateAlerts {

inline constexpr int downloadButton = 0;
inline constexpr int remindLaterButton = 1;
inline constexpr int skipButton = 2;

Alert updateAvailable(const PlatformInfo &info);
Alert upToDate(const QString &runningVersion);
Alert checkFailed();

} // namespace UpdateAlerts
