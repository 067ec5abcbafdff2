<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>AboutView</name>
    <message>
        <source>Your phone&apos;s notifications on your desktop.
Read, reply and find your phone without picking it up.</source>
        <translation>Le notifiche del telefono sul desktop.
Leggi, rispondi e trova il telefono senza prenderlo in mano.</translation>
    </message>
    <message>
        <source>© %1 Pelorn. All rights reserved.</source>
        <extracomment>%1 is the year</extracomment>
        <translation>© %1 Pelorn. Tutti i diritti riservati.</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <extracomment>%1 is the version number, %2 the build number</extracomment>
        <translation>Versione %1 (%2)</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Sito web</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Assistenza</translation>
    </message>
</context>
<context>
    <name>ActiveCallBanner</name>
    <message>
        <source>Call in progress</source>
        <translation>Chiamata in corso</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Welcome to Pelorn!</source>
        <translation>Benvenuto in Pelorn!</translation>
    </message>
    <message>
        <source>Pelorn creates a secure, encrypted connection between your Android phone and this computer so your notifications stay private.

The encryption key is created once and kept in Pelorn&apos;s data folder in your home directory, so there is nothing more to set up.</source>
        <translation>Pelorn crea una connessione sicura e cifrata tra il telefono Android e questo computer, così le notifiche restano private.

La chiave di cifratura viene creata una sola volta e conservata nella cartella dei dati di Pelorn, nella cartella home: non c&apos;è altro da configurare.</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>Ho capito</translation>
    </message>
    <message>
        <source>Couldn&apos;t update Launch at Login</source>
        <translation>Impossibile modificare «Avvia all&apos;accesso»</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Contact Pelorn Support</source>
        <translation>Contatta l&apos;assistenza di Pelorn</translation>
    </message>
    <message>
        <source>Email us at %1 and we&apos;ll get back to you. Include your Linux distribution and desktop, Android version, and what you&apos;re seeing — we usually reply within a day.</source>
        <extracomment>%1 is an email address</extracomment>
        <translation>Scrivici a %1 e ti risponderemo. Indica la distribuzione Linux e l&apos;ambiente desktop, la versione di Android e cosa vedi: di solito rispondiamo entro un giorno.</translation>
    </message>
    <message>
        <source>Open in Mail</source>
        <translation>Apri nella posta</translation>
    </message>
    <message>
        <source>Copy Email Address</source>
        <translation>Copia indirizzo email</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Pelorn has no tray icon here</source>
        <translation>Pelorn non ha un&apos;icona nell&apos;area di notifica qui</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons. Start Pelorn again from the applications menu to open its window. On GNOME, the AppIndicator extension (gnome-shell-extension-appindicator) adds a tray.</source>
        <extracomment>A desktop notification; the extension&apos;s and package&apos;s names stay as they are</extracomment>
        <translation>Questo desktop non mostra icone nell&apos;area di notifica. Avvia di nuovo Pelorn dal menu delle applicazioni per aprirne la finestra. Su GNOME, l&apos;estensione AppIndicator (gnome-shell-extension-appindicator) aggiunge un&apos;area di notifica.</translation>
    </message>
</context>
<context>
    <name>BatteryGroup</name>
    <message>
        <source>%1%</source>
        <extracomment>Battery level; %1 is the number, then the percent sign as this language places it</extracomment>
        <translation>%1%</translation>
    </message>
    <message>
        <source>Battery %1, charging</source>
        <translation>Batteria %1, in carica</translation>
    </message>
    <message>
        <source>Battery %1</source>
        <translation>Batteria %1</translation>
    </message>
</context>
<context>
    <name>CallPopup</name>
    <message>
        <source>Unknown caller</source>
        <translation>Chiamante sconosciuto</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Chiamata in arrivo</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Rispondi</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Rifiuta</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>Chiamata persa</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Ignora</translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>No notifications</source>
        <translation>Nessuna notifica</translation>
    </message>
</context>
<context>
    <name>FilterSettingsView</name>
    <message>
        <source>App Filter</source>
        <translation>Filtro app</translation>
    </message>
    <message>
        <source>Toggle apps to show/hide their notifications.</source>
        <translation>Attiva o disattiva le app per mostrare o nascondere le loro notifiche.</translation>
    </message>
    <message>
        <source>No apps yet</source>
        <translation>Ancora nessuna app</translation>
    </message>
    <message>
        <source>Apps will appear here once they send notifications.</source>
        <translation>Le app compariranno qui quando invieranno notifiche.</translation>
    </message>
    <message>
        <source>Show %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>Mostra le notifiche di %1</translation>
    </message>
</context>
<context>
    <name>FloatingWindowContent</name>
    <message>
        <source>Connected</source>
        <translation>Connesso</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connesso</translation>
    </message>
    <message>
        <source>Window opacity</source>
        <translation>Opacità della finestra</translation>
    </message>
    <message>
        <source>Opacity %1%</source>
        <extracomment>%1 is the window&apos;s opacity as a percentage</extracomment>
        <translation>Opacità %1%</translation>
    </message>
</context>
<context>
    <name>GroupHeader</name>
    <message>
        <source>Unpin all</source>
        <translation>Stacca tutte</translation>
    </message>
    <message>
        <source>Clear all %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>Cancella tutte le notifiche di %1</translation>
    </message>
    <message numerus="yes">
        <source>%n notification(s)</source>
        <extracomment>A group of notifications for screen readers: how many it holds. Whether it is open is read from its state.</extracomment>
        <translation>
            <numerusform>%n notifica</numerusform>
            <numerusform>%n notifiche</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GroupsModel</name>
    <message>
        <source>Pinned</source>
        <extracomment>The group of pinned notifications</extracomment>
        <translation>Appuntate</translation>
    </message>
</context>
<context>
    <name>IncomingCallBanner</name>
    <message>
        <source>Incoming call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation>Chiamata in arrivo da %1</translation>
    </message>
    <message>
        <source>Unknown Caller</source>
        <translation>Chiamante sconosciuto</translation>
    </message>
    <message>
        <source>Incoming Call</source>
        <translation>Chiamata in arrivo</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Rifiuta</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Rispondi</translation>
    </message>
</context>
<context>
    <name>MissedCallBanner</name>
    <message>
        <source>Missed call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation>Chiamata persa da %1</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>Chiamata persa</translation>
    </message>
    <message>
        <source>Unknown caller</source>
        <translation>Chiamante sconosciuto</translation>
    </message>
    <message>
        <source>Dismiss missed call</source>
        <translation>Ignora la chiamata persa</translation>
    </message>
</context>
<context>
    <name>NotificationList</name>
    <message>
        <source>Notifications</source>
        <extracomment>The notification list, for screen readers.</extracomment>
        <translation>Notifiche</translation>
    </message>
    <message>
        <source>Scroll notifications</source>
        <extracomment>The notification list&apos;s scroll bar, for screen readers.</extracomment>
        <translation>Scorri le notifiche</translation>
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
        <translation>Apri</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Ignora</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Rispondi</translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation>Rispondi…</translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from many apps</source>
        <translation>
            <numerusform>%n nuova notifica da molte app</numerusform>
            <numerusform>%n nuove notifiche da molte app</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>number of apps</comment>
        <extracomment>%1 is a number of apps, as in &quot;6 apps&quot;</extracomment>
        <translation>
            <numerusform>%n nuova notifica da %1</numerusform>
            <numerusform>%n nuove notifiche da %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n app(s)</source>
        <extracomment>How many apps the new notifications came from</extracomment>
        <translation>
            <numerusform>%n app</numerusform>
            <numerusform>%n app</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>app name</comment>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>
            <numerusform>%n nuova notifica da %1</numerusform>
            <numerusform>%n nuove notifiche da %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotificationRow</name>
    <message>
        <source>Pinned</source>
        <translation>Appuntata</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Stacca</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Appunta</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Ignora</translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation>Rispondi…</translation>
    </message>
    <message>
        <source>Reply to %1</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>Rispondi in %1</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Invia</translation>
    </message>
</context>
<context>
    <name>PairingScreen</name>
    <message>
        <source>Pairing QR code</source>
        <translation>Codice QR di associazione</translation>
    </message>
    <message>
        <source>Scan to pair</source>
        <translation>Scansiona per associare</translation>
    </message>
    <message>
        <source>Open Pelorn on your phone
and tap &quot;Scan QR Code&quot;</source>
        <extracomment>&quot;Scan QR Code&quot; is the name of a button in the phone app</extracomment>
        <translation>Apri Pelorn sul telefono
e tocca «Scan QR Code»</translation>
    </message>
    <message>
        <source>Address %1</source>
        <extracomment>%1 is a network address and port</extracomment>
        <translation>Indirizzo %1</translation>
    </message>
</context>
<context>
    <name>PanelFooter</name>
    <message>
        <source>Clear All</source>
        <translation>Cancella tutto</translation>
    </message>
    <message>
        <source>Share Pelorn — earn free months</source>
        <translation>Condividi Pelorn e ottieni mesi gratis</translation>
    </message>
    <message>
        <source>Stop ringing</source>
        <translation>Interrompi squillo</translation>
    </message>
    <message>
        <source>Find My Phone</source>
        <translation>Trova il mio telefono</translation>
    </message>
    <message>
        <source>Filter apps</source>
        <translation>Filtra app</translation>
    </message>
    <message>
        <source>Dock back to the tray</source>
        <translation>Riaggancia alla barra</translation>
    </message>
    <message>
        <source>Open in floating window</source>
        <translation>Apri in una finestra mobile</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Chiudi finestra</translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation>Esci da Pelorn</translation>
    </message>
</context>
<context>
    <name>PeerRequestPopups</name>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation>Un dispositivo all&apos;indirizzo %1 vuole connettersi</translation>
    </message>
    <message numerus="yes">
        <source>%n devices want to connect</source>
        <translation>
            <numerusform>%n dispositivo vuole connettersi</numerusform>
            <numerusform>%n dispositivi vogliono connettersi</numerusform>
        </translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation>Consentilo solo se è il tuo telefono.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 e %n altro</numerusform>
            <numerusform>%1 e altri %n</numerusform>
        </translation>
    </message>
    <message>
        <source>From %1. Allow only your phone.</source>
        <translation>Da %1. Consenti solo il tuo telefono.</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Consenti</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Nega</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
</context>
<context>
    <name>PeerRequests</name>
    <message>
        <source>The device at %1 is not the one you allowed before</source>
        <translation>Il dispositivo all&apos;indirizzo %1 non è quello consentito in precedenza</translation>
    </message>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation>Un dispositivo all&apos;indirizzo %1 vuole connettersi</translation>
    </message>
    <message>
        <source>Its address now belongs to other hardware. Allow it only if you know why.</source>
        <translation>Il suo indirizzo ora appartiene a un altro hardware. Consentilo solo se sai perché.</translation>
    </message>
    <message>
        <source>If you just scanned the code with your phone, this is it.</source>
        <translation>Se hai appena scansionato il codice con il telefono, è lui.</translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation>Consentilo solo se è il tuo telefono.</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Nega</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Consenti</translation>
    </message>
    <message>
        <source>Allowed the device at %1</source>
        <translation>Dispositivo all&apos;indirizzo %1 consentito</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Dimentica</translation>
    </message>
    <message>
        <source>Forget the device at %1</source>
        <translation>Dimentica il dispositivo all&apos;indirizzo %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Hide this message</source>
        <translation>Nascondi questo messaggio</translation>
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
        <translation>ora</translation>
    </message>
    <message numerus="yes">
        <source>%n min ago</source>
        <extracomment>Minutes ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>%n min fa</numerusform>
            <numerusform>%n min fa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n h ago</source>
        <extracomment>Hours ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>%n h fa</numerusform>
            <numerusform>%n h fa</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>ieri</translation>
    </message>
</context>
<context>
    <name>ScreenshotRow</name>
    <message>
        <source>Show %1 in file manager</source>
        <extracomment>%1 is a file&apos;s name</extracomment>
        <translation>Mostra %1 nel gestore di file</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>Mostra nel gestore di file</translation>
    </message>
</context>
<context>
    <name>ScreenshotsSection</name>
    <message>
        <source>Screenshots</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>Open screenshots folder</source>
        <translation>Apri la cartella degli screenshot</translation>
    </message>
    <message>
        <source>Clear screenshot list</source>
        <translation>Svuota l&apos;elenco degli screenshot</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Search notifications...</source>
        <translation>Cerca nelle notifiche…</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Cerca…</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Cancella ricerca</translation>
    </message>
</context>
<context>
    <name>ShellWindows</name>
    <message>
        <source>About Pelorn</source>
        <translation>Informazioni su Pelorn</translation>
    </message>
</context>
<context>
    <name>StatusHeader</name>
    <message>
        <source>Connected via Bluetooth</source>
        <translation>Connesso tramite Bluetooth</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connesso</translation>
    </message>
    <message>
        <source>Waiting for phone</source>
        <translation>In attesa del telefono</translation>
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
        <translation>Chiaro</translation>
    </message>
    <message>
        <source>Glass</source>
        <extracomment>A window style: translucent</extracomment>
        <translation>Vetro</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Scuro</translation>
    </message>
    <message>
        <source>Window style</source>
        <translation>Stile finestra</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Show Pelorn</source>
        <translation>Mostra Pelorn</translation>
    </message>
    <message>
        <source>Share Pelorn...</source>
        <translation>Condividi Pelorn…</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>Contatta l&apos;assistenza</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Controlla aggiornamenti…</translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation>Avvia all&apos;accesso</translation>
    </message>
    <message>
        <source>About Pelorn</source>
        <translation>Informazioni su Pelorn</translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation>Esci da Pelorn</translation>
    </message>
    <message>
        <source>no phone connected</source>
        <translation>nessun telefono connesso</translation>
    </message>
    <message>
        <source>phone connected over Bluetooth</source>
        <translation>telefono connesso tramite Bluetooth</translation>
    </message>
    <message>
        <source>phone connected over the network</source>
        <translation>telefono connesso tramite la rete</translation>
    </message>
    <message>
        <source>phone connected</source>
        <translation>telefono connesso</translation>
    </message>
    <message>
        <source>%1; a device is waiting to connect</source>
        <extracomment>%1 is the phone&apos;s state, as in &quot;phone connected&quot;</extracomment>
        <translation>%1; un dispositivo attende di connettersi</translation>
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
        <translation>Pelorn %1 è disponibile!</translation>
    </message>
    <message>
        <source>A new version of Pelorn is ready to download.</source>
        <translation>Una nuova versione di Pelorn è pronta per il download.</translation>
    </message>
    <message>
        <source>Download size: %1</source>
        <extracomment>%1 is a size as the update server gives it, such as &quot;12 MB&quot;</extracomment>
        <translation>Dimensione del download: %1</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Scarica aggiornamento</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Ricordamelo più tardi</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Salta questa versione</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Pelorn è aggiornato</translation>
    </message>
    <message>
        <source>Pelorn %1 is the latest version.</source>
        <extracomment>%1 is a version number</extracomment>
        <translation>Pelorn %1 è la versione più recente.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Couldn&apos;t check for updates</source>
        <translation>Impossibile controllare gli aggiornamenti</translation>
    </message>
    <message>
        <source>We couldn&apos;t reach the update server. Check your internet connection and try again.</source>
        <translation>Impossibile raggiungere il server degli aggiornamenti. Controlla la connessione a Internet e riprova.</translation>
    </message>
</context>
<context>
    <name>XdgAutostart</name>
    <message>
        <source>Tip: make sure the folder %1 is writable, then try again.</source>
        <extracomment>Shown under the reason Launch at Login could not be changed; %1 is a folder</extracomment>
        <translation>Suggerimento: assicurati che la cartella %1 sia scrivibile, quindi riprova.</translation>
    </message>
</context>
</TS>
