#pragma once

#include "platform/AlertPresenter.h"
#include "PhoneLinks.h"

#include "platform/FileManager.h"
#include "platform/LaunchAtLogin.h"
#include "platform/NeighbourTable.h"
#include "platform/StatusItem.h"
#include "platform/SwayWindowMover.h"
#include "platform/SystemNotifier.h"
#include "views/ContentViewModel.h"

#include <QUrl>

#include <functional>
#include <memory>

// What the application shell needs from the desktop and the rest of the program. The
// process entry fills it with the real services; tests fill it with fakes.
struct AppServices
{
    std::unique_ptr<SystemNotifier> notifier;
    std::unique_ptr<AlertPresenter> alerts;
    // Makes the pairing screen's model at launch; without it there is none.
    std::function<std::unique_ptr<ContentViewModel>()> makeContentViewModel;
    // Makes the phone links at launch; without it the shell runs without links.
    std::function<std::unique_ptr<PhoneLinks>()> makeLinks;
    // The update checker's daily checks and a check the user asked for.
    std::function<void()> startUpdateChecks;
    std::function<void()> checkForUpdates;
    // Opens a web page in the browser.
    std::function<bool(const QUrl &)> openUrl;
    // Makes the tray icon at launch; without it (no display, no tray) there is none.
    std::function<std::unique_ptr<StatusItem>()> makeStatusItem;
    std::unique_ptr<LaunchAtLogin> launchAtLogin;
    std::unique_ptr<FileManager> fileManager;
    // Hardware addresses of devices on the local links; without it devices are approved by
    // IP address alone.
    std::unique_ptr<NeighbourTable> neighbours;
    // Places the panel by the tray icon where the compositor would centre it (sway, i3);
    // without it the window manager's placement stands.
    std::unique_ptr<SwayWindowMover> windowMover;
    // The program that shows Pelorn's windows in a process of its own (ViewsProcess); empty:
    // they open in this process.
    QString viewsProgram;
    // No display: Pelorn opens no windows (a window nobody sees would count as shown, and
    // hold back every desktop notification).
    bool headless = false;
};
