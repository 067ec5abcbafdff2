<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutView</name>
    <message>
        <source>Your phone&apos;s notifications on your desktop.
Read, reply and find your phone without picking it up.</source>
        <translation>Die Benachrichtigungen Ihres Telefons auf Ihrem Desktop.
Lesen, antworten und das Telefon finden, ohne es in die Hand zu nehmen.</translation>
    </message>
    <message>
        <source>© %1 Pelorn. All rights reserved.</source>
        <extracomment>%1 is the year</extracomment>
        <translation>© %1 Pelorn. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <extracomment>%1 is the version number, %2 the build number</extracomment>
        <translation>Version %1 (%2)</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
</context>
<context>
    <name>ActiveCallBanner</name>
    <message>
        <source>Call in progress</source>
        <translation>Anruf läuft</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Welcome to Pelorn!</source>
        <translation>Willkommen bei Pelorn!</translation>
    </message>
    <message>
        <source>Pelorn creates a secure, encrypted connection between your Android phone and this computer so your notifications stay private.

The encryption key is created once and kept in Pelorn&apos;s data folder in your home directory, so there is nothing more to set up.</source>
        <translation>Pelorn stellt eine sichere, verschlüsselte Verbindung zwischen Ihrem Android-Telefon und diesem Computer her, damit Ihre Benachrichtigungen privat bleiben.

Der Schlüssel wird einmal erzeugt und im Datenordner von Pelorn in Ihrem persönlichen Ordner aufbewahrt. Sie müssen nichts weiter einrichten.</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <source>Couldn&apos;t update Launch at Login</source>
        <translation>»Bei der Anmeldung starten« konnte nicht geändert werden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Contact Pelorn Support</source>
        <translation>Pelorn-Support kontaktieren</translation>
    </message>
    <message>
        <source>Email us at %1 and we&apos;ll get back to you. Include your Linux distribution and desktop, Android version, and what you&apos;re seeing — we usually reply within a day.</source>
        <extracomment>%1 is an email address</extracomment>
        <translation>Schreiben Sie uns an %1, wir melden uns bei Ihnen. Nennen Sie Ihre Linux-Distribution und Arbeitsumgebung, die Android-Version und was Sie beobachten – wir antworten meist innerhalb eines Tages.</translation>
    </message>
    <message>
        <source>Open in Mail</source>
        <translation>In E-Mail-Programm öffnen</translation>
    </message>
    <message>
        <source>Copy Email Address</source>
        <translation>E-Mail-Adresse kopieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Pelorn has no tray icon here</source>
        <translation>Pelorn hat hier kein Symbol im Systemabschnitt</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons. Start Pelorn again from the applications menu to open its window. On GNOME, the AppIndicator extension (gnome-shell-extension-appindicator) adds a tray.</source>
        <extracomment>A desktop notification; the extension&apos;s and package&apos;s names stay as they are</extracomment>
        <translation>Diese Arbeitsumgebung zeigt keine Symbole im Systemabschnitt. Starten Sie Pelorn erneut über das Anwendungsmenü, um sein Fenster zu öffnen. Unter GNOME fügt die Erweiterung AppIndicator (gnome-shell-extension-appindicator) einen Systemabschnitt hinzu.</translation>
    </message>
</context>
<context>
    <name>BatteryGroup</name>
    <message>
        <source>%1%</source>
        <extracomment>Battery level; %1 is the number, then the percent sign as this language places it</extracomment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Battery %1, charging</source>
        <translation>Akku %1, wird geladen</translation>
    </message>
    <message>
        <source>Battery %1</source>
        <translation>Akku %1</translation>
    </message>
</context>
<context>
    <name>CallPopup</name>
    <message>
        <source>Unknown caller</source>
        <translation>Unbekannter Anrufer</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Eingehender Anruf</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>Verpasster Anruf</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Verwerfen</translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>No notifications</source>
        <translation>Keine Benachrichtigungen</translation>
    </message>
</context>
<context>
    <name>FilterSettingsView</name>
    <message>
        <source>App Filter</source>
        <translation>App-Filter</translation>
    </message>
    <message>
        <source>Toggle apps to show/hide their notifications.</source>
        <translation>Apps ein- oder ausschalten, um ihre Benachrichtigungen anzuzeigen oder auszublenden.</translation>
    </message>
    <message>
        <source>No apps yet</source>
        <translation>Noch keine Apps</translation>
    </message>
    <message>
        <source>Apps will appear here once they send notifications.</source>
        <translation>Apps erscheinen hier, sobald sie Benachrichtigungen senden.</translation>
    </message>
    <message>
        <source>Show %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>Benachrichtigungen von %1 anzeigen</translation>
    </message>
</context>
<context>
    <name>FloatingWindowContent</name>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>Window opacity</source>
        <translation>Fensterdeckkraft</translation>
    </message>
    <message>
        <source>Opacity %1%</source>
        <extracomment>%1 is the window&apos;s opacity as a percentage</extracomment>
        <translation>Deckkraft %1 %</translation>
    </message>
</context>
<context>
    <name>GroupHeader</name>
    <message>
        <source>Unpin all</source>
        <translation>Alle lösen</translation>
    </message>
    <message>
        <source>Clear all %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>Alle Benachrichtigungen von %1 löschen</translation>
    </message>
    <message numerus="yes">
        <source>%n notification(s)</source>
        <extracomment>A group of notifications for screen readers: how many it holds. Whether it is open is read from its state.</extracomment>
        <translation>
            <numerusform>%n Benachrichtigung</numerusform>
            <numerusform>%n Benachrichtigungen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GroupsModel</name>
    <message>
        <source>Pinned</source>
        <extracomment>The group of pinned notifications</extracomment>
        <translation>Angeheftet</translation>
    </message>
</context>
<context>
    <name>IncomingCallBanner</name>
    <message>
        <source>Incoming call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation>Eingehender Anruf von %1</translation>
    </message>
    <message>
        <source>Unknown Caller</source>
        <translation>Unbekannter Anrufer</translation>
    </message>
    <message>
        <source>Incoming Call</source>
        <translation>Eingehender Anruf</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
</context>
<context>
    <name>MissedCallBanner</name>
    <message>
        <source>Missed call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation>Verpasster Anruf von %1</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>Verpasster Anruf</translation>
    </message>
    <message>
        <source>Unknown caller</source>
        <translation>Unbekannter Anrufer</translation>
    </message>
    <message>
        <source>Dismiss missed call</source>
        <translation>Verpassten Anruf verwerfen</translation>
    </message>
</context>
<context>
    <name>NotificationList</name>
    <message>
        <source>Notifications</source>
        <extracomment>The notification list, for screen readers.</extracomment>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Scroll notifications</source>
        <extracomment>The notification list&apos;s scroll bar, for screen readers.</extracomment>
        <translation>Benachrichtigungen scrollen</translation>
    </message>
</context>
<context>
    <name>NotificationPopups</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation>Antworten …</translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from many apps</source>
        <translation>
            <numerusform>%n neue Benachrichtigung von vielen Apps</numerusform>
            <numerusform>%n neue Benachrichtigungen von vielen Apps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>number of apps</comment>
        <extracomment>%1 is a number of apps, as in &quot;6 apps&quot;</extracomment>
        <translation>
            <numerusform>%n neue Benachrichtigung von %1</numerusform>
            <numerusform>%n neue Benachrichtigungen von %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n app(s)</source>
        <extracomment>How many apps the new notifications came from</extracomment>
        <translation>
            <numerusform>%n App</numerusform>
            <numerusform>%n Apps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>app name</comment>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>
            <numerusform>%n neue Benachrichtigung von %1</numerusform>
            <numerusform>%n neue Benachrichtigungen von %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotificationRow</name>
    <message>
        <source>Pinned</source>
        <translation>Angeheftet</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Lösen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation>Antworten …</translation>
    </message>
    <message>
        <source>Reply to %1</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>%1 antworten</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>PairingScreen</name>
    <message>
        <source>Pairing QR code</source>
        <translation>QR-Code zum Koppeln</translation>
    </message>
    <message>
        <source>Scan to pair</source>
        <translation>Zum Koppeln scannen</translation>
    </message>
    <message>
        <source>Open Pelorn on your phone
and tap &quot;Scan QR Code&quot;</source>
        <extracomment>&quot;Scan QR Code&quot; is the name of a button in the phone app</extracomment>
        <translation>Öffnen Sie Pelorn auf Ihrem Telefon
und tippen Sie auf »Scan QR Code«</translation>
    </message>
    <message>
        <source>Address %1</source>
        <extracomment>%1 is a network address and port</extracomment>
        <translation>Adresse %1</translation>
    </message>
</context>
<context>
    <name>PanelFooter</name>
    <message>
        <source>Clear All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Share Pelorn — earn free months</source>
        <translation>Pelorn teilen – Gratismonate erhalten</translation>
    </message>
    <message>
        <source>Stop ringing</source>
        <translation>Klingeln beenden</translation>
    </message>
    <message>
        <source>Find My Phone</source>
        <translation>Mein Telefon finden</translation>
    </message>
    <message>
        <source>Filter apps</source>
        <translation>Apps filtern</translation>
    </message>
    <message>
        <source>Dock back to the tray</source>
        <translation>Wieder an die Leiste andocken</translation>
    </message>
    <message>
        <source>Open in floating window</source>
        <translation>In schwebendem Fenster öffnen</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation>Pelorn beenden</translation>
    </message>
</context>
<context>
    <name>PeerRequestPopups</name>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation>Ein Gerät unter %1 möchte sich verbinden</translation>
    </message>
    <message numerus="yes">
        <source>%n devices want to connect</source>
        <translation>
            <numerusform>%n Gerät möchte sich verbinden</numerusform>
            <numerusform>%n Geräte möchten sich verbinden</numerusform>
        </translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation>Erlauben Sie es nur, wenn es Ihr Telefon ist.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 und %n weiteres</numerusform>
            <numerusform>%1 und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>From %1. Allow only your phone.</source>
        <translation>Von %1. Erlauben Sie nur Ihr Telefon.</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Erlauben</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>PeerRequests</name>
    <message>
        <source>The device at %1 is not the one you allowed before</source>
        <translation>Das Gerät unter %1 ist nicht das, das Sie zuvor erlaubt haben</translation>
    </message>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation>Ein Gerät unter %1 möchte sich verbinden</translation>
    </message>
    <message>
        <source>Its address now belongs to other hardware. Allow it only if you know why.</source>
        <translation>Seine Adresse gehört jetzt zu anderer Hardware. Erlauben Sie es nur, wenn Sie den Grund kennen.</translation>
    </message>
    <message>
        <source>If you just scanned the code with your phone, this is it.</source>
        <translation>Wenn Sie gerade den Code mit Ihrem Telefon gescannt haben, ist es dieses.</translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation>Erlauben Sie es nur, wenn es Ihr Telefon ist.</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Erlauben</translation>
    </message>
    <message>
        <source>Allowed the device at %1</source>
        <translation>Gerät unter %1 erlaubt</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Vergessen</translation>
    </message>
    <message>
        <source>Forget the device at %1</source>
        <translation>Gerät unter %1 vergessen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Hide this message</source>
        <translation>Diese Meldung ausblenden</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>Translate as &quot;RTL&quot; for a language written right to left, &quot;LTR&quot; otherwise</extracomment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>RelativeAge</name>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
    <message numerus="yes">
        <source>%n min ago</source>
        <extracomment>Minutes ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>vor %n Min.</numerusform>
            <numerusform>vor %n Min.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n h ago</source>
        <extracomment>Hours ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>vor %n Std.</numerusform>
            <numerusform>vor %n Std.</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>gestern</translation>
    </message>
</context>
<context>
    <name>ScreenshotRow</name>
    <message>
        <source>Show %1 in file manager</source>
        <extracomment>%1 is a file&apos;s name</extracomment>
        <translation>%1 in der Dateiverwaltung anzeigen</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>In der Dateiverwaltung anzeigen</translation>
    </message>
</context>
<context>
    <name>ScreenshotsSection</name>
    <message>
        <source>Screenshots</source>
        <translation>Bildschirmfotos</translation>
    </message>
    <message>
        <source>Open screenshots folder</source>
        <translation>Ordner mit Bildschirmfotos öffnen</translation>
    </message>
    <message>
        <source>Clear screenshot list</source>
        <translation>Liste der Bildschirmfotos leeren</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Search notifications...</source>
        <translation>Benachrichtigungen durchsuchen …</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Suchen …</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Suche leeren</translation>
    </message>
</context>
<context>
    <name>ShellWindows</name>
    <message>
        <source>About Pelorn</source>
        <translation>Über Pelorn</translation>
    </message>
</context>
<context>
    <name>StatusHeader</name>
    <message>
        <source>Connected via Bluetooth</source>
        <translation>Über Bluetooth verbunden</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Waiting for phone</source>
        <translation>Warten auf Telefon</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
</context>
<context>
    <name>StylePicker</name>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Glass</source>
        <extracomment>A window style: translucent</extracomment>
        <translation>Glas</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Window style</source>
        <translation>Fensterstil</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Show Pelorn</source>
        <translation>Pelorn anzeigen</translation>
    </message>
    <message>
        <source>Share Pelorn...</source>
        <translation>Pelorn teilen …</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Aktualisierungen suchen …</translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation>Bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>About Pelorn</source>
        <translation>Über Pelorn</translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation>Pelorn beenden</translation>
    </message>
    <message>
        <source>no phone connected</source>
        <translation>kein Telefon verbunden</translation>
    </message>
    <message>
        <source>phone connected over Bluetooth</source>
        <translation>Telefon über Bluetooth verbunden</translation>
    </message>
    <message>
        <source>phone connected over the network</source>
        <translation>Telefon über das Netzwerk verbunden</translation>
    </message>
    <message>
        <source>phone connected</source>
        <translation>Telefon verbunden</translation>
    </message>
    <message>
        <source>%1; a device is waiting to connect</source>
        <extracomment>%1 is the phone&apos;s state, as in &quot;phone connected&quot;</extracomment>
        <translation>%1; ein Gerät wartet auf Verbindung</translation>
    </message>
    <message>
        <source>Pelorn — %1</source>
        <extracomment>The tray icon&apos;s tooltip: %1 is the state, as in &quot;phone connected&quot;</extracomment>
        <translation>Pelorn – %1</translation>
    </message>
</context>
<context>
    <name>UpdateAlerts</name>
    <message>
        <source>Pelorn %1 is available!</source>
        <extracomment>%1 is a version number</extracomment>
        <translation>Pelorn %1 ist verfügbar!</translation>
    </message>
    <message>
        <source>A new version of Pelorn is ready to download.</source>
        <translation>Eine neue Version von Pelorn steht zum Herunterladen bereit.</translation>
    </message>
    <message>
        <source>Download size: %1</source>
        <extracomment>%1 is a size as the update server gives it, such as &quot;12 MB&quot;</extracomment>
        <translation>Downloadgröße: %1</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Aktualisierung herunterladen</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Diese Version überspringen</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Pelorn ist auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>Pelorn %1 is the latest version.</source>
        <extracomment>%1 is a version number</extracomment>
        <translation>Pelorn %1 ist die neueste Version.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Couldn&apos;t check for updates</source>
        <translation>Es konnte nicht nach Aktualisierungen gesucht werden</translation>
    </message>
    <message>
        <source>We couldn&apos;t reach the update server. Check your internet connection and try again.</source>
        <translation>Der Aktualisierungsserver ist nicht erreichbar. Prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>XdgAutostart</name>
    <message>
        <source>Tip: make sure the folder %1 is writable, then try again.</source>
        <extracomment>Shown under the reason Launch at Login could not be changed; %1 is a folder</extracomment>
        <translation>Tipp: Stellen Sie sicher, dass der Ordner %1 beschreibbar ist, und versuchen Sie es erneut.</translation>
    </message>
</context>
</TS>
