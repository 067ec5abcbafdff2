<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutView</name>
    <message>
        <source>Your phone&apos;s notifications on your desktop.
Read, reply and find your phone without picking it up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>© %1 Pelorn. All rights reserved.</source>
        <extracomment>%1 is the year</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <extracomment>%1 is the version number, %2 the build number</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Website</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActiveCallBanner</name>
    <message>
        <source>Call in progress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Welcome to Pelorn!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelorn creates a secure, encrypted connection between your Android phone and this computer so your notifications stay private.

The encryption key is created once and kept in Pelorn&apos;s data folder in your home directory, so there is nothing more to set up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t update Launch at Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Pelorn Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email us at %1 and we&apos;ll get back to you. Include your Linux distribution and desktop, Android version, and what you&apos;re seeing — we usually reply within a day.</source>
        <extracomment>%1 is an email address</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Email Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelorn has no tray icon here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop shows no tray icons. Start Pelorn again from the applications menu to open its window. On GNOME, the AppIndicator extension (gnome-shell-extension-appindicator) adds a tray.</source>
        <extracomment>A desktop notification; the extension&apos;s and package&apos;s names stay as they are</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatteryGroup</name>
    <message>
        <source>%1%</source>
        <extracomment>Battery level; %1 is the number, then the percent sign as this language places it</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery %1, charging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallPopup</name>
    <message>
        <source>Unknown caller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>No notifications</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilterSettingsView</name>
    <message>
        <source>App Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle apps to show/hide their notifications.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No apps yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apps will appear here once they send notifications.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FloatingWindowContent</name>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity %1%</source>
        <extracomment>%1 is the window&apos;s opacity as a percentage</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupHeader</name>
    <message>
        <source>Unpin all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n notification(s)</source>
        <extracomment>A group of notifications for screen readers: how many it holds. Whether it is open is read from its state.</extracomment>
        <translation>
            <numerusform>%n notification</numerusform>
            <numerusform>%n notifications</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GroupsModel</name>
    <message>
        <source>Pinned</source>
        <extracomment>The group of pinned notifications</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IncomingCallBanner</name>
    <message>
        <source>Incoming call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Caller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MissedCallBanner</name>
    <message>
        <source>Missed call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown caller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss missed call</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationList</name>
    <message>
        <source>Notifications</source>
        <extracomment>The notification list, for screen readers.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll notifications</source>
        <extracomment>The notification list&apos;s scroll bar, for screen readers.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationPopups</name>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from many apps</source>
        <translation>
            <numerusform>%n new notification from many apps</numerusform>
            <numerusform>%n new notifications from many apps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>number of apps</comment>
        <extracomment>%1 is a number of apps, as in &quot;6 apps&quot;</extracomment>
        <translation>
            <numerusform>%n new notification from %1</numerusform>
            <numerusform>%n new notifications from %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n app(s)</source>
        <extracomment>How many apps the new notifications came from</extracomment>
        <translation>
            <numerusform>%n app</numerusform>
            <numerusform>%n apps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>app name</comment>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>
            <numerusform>%n new notification from %1</numerusform>
            <numerusform>%n new notifications from %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotificationRow</name>
    <message>
        <source>Pinned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply to %1</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PairingScreen</name>
    <message>
        <source>Pairing QR code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan to pair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Pelorn on your phone
and tap &quot;Scan QR Code&quot;</source>
        <extracomment>&quot;Scan QR Code&quot; is the name of a button in the phone app</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address %1</source>
        <extracomment>%1 is a network address and port</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PanelFooter</name>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share Pelorn — earn free months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop ringing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find My Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dock back to the tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in floating window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PeerRequestPopups</name>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n devices want to connect</source>
        <translation>
            <numerusform>%n device wants to connect</numerusform>
            <numerusform>%n devices want to connect</numerusform>
        </translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 and %n more</numerusform>
            <numerusform>%1 and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>From %1. Allow only your phone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deny</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PeerRequests</name>
    <message>
        <source>The device at %1 is not the one you allowed before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its address now belongs to other hardware. Allow it only if you know why.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you just scanned the code with your phone, this is it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deny</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed the device at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forget the device at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide this message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>Translate as &quot;RTL&quot; for a language written right to left, &quot;LTR&quot; otherwise</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RelativeAge</name>
    <message>
        <source>now</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n min ago</source>
        <extracomment>Minutes ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>%n min ago</numerusform>
            <numerusform>%n min ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n h ago</source>
        <extracomment>Hours ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>%n h ago</numerusform>
            <numerusform>%n h ago</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenshotRow</name>
    <message>
        <source>Show %1 in file manager</source>
        <extracomment>%1 is a file&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenshotsSection</name>
    <message>
        <source>Screenshots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open screenshots folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear screenshot list</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Search notifications...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShellWindows</name>
    <message>
        <source>About Pelorn</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusHeader</name>
    <message>
        <source>Connected via Bluetooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StylePicker</name>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glass</source>
        <extracomment>A window style: translucent</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window style</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Show Pelorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share Pelorn...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Pelorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no phone connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>phone connected over Bluetooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>phone connected over the network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>phone connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; a device is waiting to connect</source>
        <extracomment>%1 is the phone&apos;s state, as in &quot;phone connected&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelorn — %1</source>
        <extracomment>The tray icon&apos;s tooltip: %1 is the state, as in &quot;phone connected&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateAlerts</name>
    <message>
        <source>Pelorn %1 is available!</source>
        <extracomment>%1 is a version number</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new version of Pelorn is ready to download.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download size: %1</source>
        <extracomment>%1 is a size as the update server gives it, such as &quot;12 MB&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelorn %1 is the latest version.</source>
        <extracomment>%1 is a version number</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t check for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We couldn&apos;t reach the update server. Check your internet connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XdgAutostart</name>
    <message>
        <source>Tip: make sure the folder %1 is writable, then try again.</source>
        <extracomment>Shown under the reason Launch at Login could not be changed; %1 is a folder</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
