#pragma once

#include "Manifest.h"
#include "UpdatePresenter.h"

// The three alerts of the update checker, with their exact wording.
namespace UpdateAlerts {

inline constexpr int downloadButton = 0;
inline constexpr int remindLaterButton = 1;
inline constexpr int skipButton = 2;

UpdateAlert updateAvailable(const PlatformInfo &info);
UpdateAlert upToDate(const QString &runningVersion);
UpdateAlert checkFailed();

} // namespace UpdateAlerts
