<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>AboutView</name>
    <message>
        <source>Your phone&apos;s notifications on your desktop.
Read, reply and find your phone without picking it up.</source>
        <translation>Las notificaciones de su teléfono en su escritorio.
Lea, responda y encuentre su teléfono sin tomarlo en la mano.</translation>
    </message>
    <message>
        <source>© %1 Pelorn. All rights reserved.</source>
        <extracomment>%1 is the year</extracomment>
        <translation>© %1 Pelorn. Todos los derechos reservados.</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <extracomment>%1 is the version number, %2 the build number</extracomment>
        <translation>Versión %1 (%2)</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Sitio web</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Soporte</translation>
    </message>
</context>
<context>
    <name>ActiveCallBanner</name>
    <message>
        <source>Call in progress</source>
        <translation>Llamada en curso</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Welcome to Pelorn!</source>
        <translation>¡Bienvenido a Pelorn!</translation>
    </message>
    <message>
        <source>Pelorn creates a secure, encrypted connection between your Android phone and this computer so your notifications stay private.

The encryption key is created once and kept in Pelorn&apos;s data folder in your home directory, so there is nothing more to set up.</source>
        <translation>Pelorn crea una conexión segura y cifrada entre su teléfono Android y este equipo para que sus notificaciones sigan siendo privadas.

La clave de cifrado se crea una sola vez y se guarda en la carpeta de datos de Pelorn, dentro de su carpeta personal, así que no hay nada más que configurar.</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>Entendido</translation>
    </message>
    <message>
        <source>Couldn&apos;t update Launch at Login</source>
        <translation>No se pudo cambiar «Iniciar al iniciar sesión»</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Contact Pelorn Support</source>
        <translation>Contactar con el soporte de Pelorn</translation>
    </message>
    <message>
        <source>Email us at %1 and we&apos;ll get back to you. Include your Linux distribution and desktop, Android version, and what you&apos;re seeing — we usually reply within a day.</source>
        <extracomment>%1 is an email address</extracomment>
        <translation>Escríbanos a %1 y le responderemos. Indique su distribución de Linux y su escritorio, la versión de Android y lo que está viendo; solemos responder en un día.</translation>
    </message>
    <message>
        <source>Open in Mail</source>
        <translation>Abrir en el correo</translation>
    </message>
    <message>
        <source>Copy Email Address</source>
        <translation>Copiar la dirección de correo</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Pelorn has no tray icon here</source>
        <translation>Pelorn no tiene aquí icono en la bandeja del sistema</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons. Start Pelorn again from the applications menu to open its window. On GNOME, the AppIndicator extension (gnome-shell-extension-appindicator) adds a tray.</source>
        <extracomment>A desktop notification; the extension&apos;s and package&apos;s names stay as they are</extracomment>
        <translation>Este escritorio no muestra iconos en la bandeja del sistema. Vuelva a iniciar Pelorn desde el menú de aplicaciones para abrir su ventana. En GNOME, la extensión AppIndicator (gnome-shell-extension-appindicator) añade una bandeja.</translation>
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
        <translation>Batería %1, cargando</translation>
    </message>
    <message>
        <source>Battery %1</source>
        <translation>Batería %1</translation>
    </message>
</context>
<context>
    <name>CallPopup</name>
    <message>
        <source>Unknown caller</source>
        <translation>Llamante desconocido</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Llamada entrante</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Rechazar</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>Llamada perdida</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>No notifications</source>
        <translation>No hay notificaciones</translation>
    </message>
</context>
<context>
    <name>FilterSettingsView</name>
    <message>
        <source>App Filter</source>
        <translation>Filtro de aplicaciones</translation>
    </message>
    <message>
        <source>Toggle apps to show/hide their notifications.</source>
        <translation>Active o desactive aplicaciones para mostrar u ocultar sus notificaciones.</translation>
    </message>
    <message>
        <source>No apps yet</source>
        <translation>Aún no hay aplicaciones</translation>
    </message>
    <message>
        <source>Apps will appear here once they send notifications.</source>
        <translation>Las aplicaciones aparecerán aquí cuando envíen notificaciones.</translation>
    </message>
    <message>
        <source>Show %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>Mostrar las notificaciones de %1</translation>
    </message>
</context>
<context>
    <name>FloatingWindowContent</name>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>No conectado</translation>
    </message>
    <message>
        <source>Window opacity</source>
        <translation>Opacidad de la ventana</translation>
    </message>
    <message>
        <source>Opacity %1%</source>
        <extracomment>%1 is the window&apos;s opacity as a percentage</extracomment>
        <translation>Opacidad %1 %</translation>
    </message>
</context>
<context>
    <name>GroupHeader</name>
    <message>
        <source>Unpin all</source>
        <translation>Dejar de fijar todas</translation>
    </message>
    <message>
        <source>Clear all %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>Borrar todas las notificaciones de %1</translation>
    </message>
    <message numerus="yes">
        <source>%n notification(s)</source>
        <extracomment>A group of notifications for screen readers: how many it holds. Whether it is open is read from its state.</extracomment>
        <translation>
            <numerusform>%n notificación</numerusform>
            <numerusform>%n notificaciones</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GroupsModel</name>
    <message>
        <source>Pinned</source>
        <extracomment>The group of pinned notifications</extracomment>
        <translation>Fijadas</translation>
    </message>
</context>
<context>
    <name>IncomingCallBanner</name>
    <message>
        <source>Incoming call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation>Llamada entrante de %1</translation>
    </message>
    <message>
        <source>Unknown Caller</source>
        <translation>Llamante desconocido</translation>
    </message>
    <message>
        <source>Incoming Call</source>
        <translation>Llamada entrante</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Rechazar</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>MissedCallBanner</name>
    <message>
        <source>Missed call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation>Llamada perdida de %1</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>Llamada perdida</translation>
    </message>
    <message>
        <source>Unknown caller</source>
        <translation>Llamante desconocido</translation>
    </message>
    <message>
        <source>Dismiss missed call</source>
        <translation>Descartar la llamada perdida</translation>
    </message>
</context>
<context>
    <name>NotificationList</name>
    <message>
        <source>Notifications</source>
        <extracomment>The notification list, for screen readers.</extracomment>
        <translation>Notificaciones</translation>
    </message>
    <message>
        <source>Scroll notifications</source>
        <extracomment>The notification list&apos;s scroll bar, for screen readers.</extracomment>
        <translation>Desplazar las notificaciones</translation>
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
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Responder</translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation>Responder…</translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from many apps</source>
        <translation>
            <numerusform>%n notificación nueva de muchas aplicaciones</numerusform>
            <numerusform>%n notificaciones nuevas de muchas aplicaciones</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>number of apps</comment>
        <extracomment>%1 is a number of apps, as in &quot;6 apps&quot;</extracomment>
        <translation>
            <numerusform>%n notificación nueva de %1</numerusform>
            <numerusform>%n notificaciones nuevas de %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n app(s)</source>
        <extracomment>How many apps the new notifications came from</extracomment>
        <translation>
            <numerusform>%n aplicación</numerusform>
            <numerusform>%n aplicaciones</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>app name</comment>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>
            <numerusform>%n notificación nueva de %1</numerusform>
            <numerusform>%n notificaciones nuevas de %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotificationRow</name>
    <message>
        <source>Pinned</source>
        <translation>Fijada</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Dejar de fijar</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Fijar</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation>Responder…</translation>
    </message>
    <message>
        <source>Reply to %1</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>Responder a %1</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
</context>
<context>
    <name>PairingScreen</name>
    <message>
        <source>Pairing QR code</source>
        <translation>Código QR de vinculación</translation>
    </message>
    <message>
        <source>Scan to pair</source>
        <translation>Escanee para vincular</translation>
    </message>
    <message>
        <source>Open Pelorn on your phone
and tap &quot;Scan QR Code&quot;</source>
        <extracomment>&quot;Scan QR Code&quot; is the name of a button in the phone app</extracomment>
        <translation>Abra Pelorn en su teléfono
y toque «Scan QR Code»</translation>
    </message>
    <message>
        <source>Address %1</source>
        <extracomment>%1 is a network address and port</extracomment>
        <translation>Dirección %1</translation>
    </message>
</context>
<context>
    <name>PanelFooter</name>
    <message>
        <source>Clear All</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Share Pelorn — earn free months</source>
        <translation>Comparta Pelorn y gane meses gratis</translation>
    </message>
    <message>
        <source>Stop ringing</source>
        <translation>Dejar de sonar</translation>
    </message>
    <message>
        <source>Find My Phone</source>
        <translation>Encontrar mi teléfono</translation>
    </message>
    <message>
        <source>Filter apps</source>
        <translation>Filtrar aplicaciones</translation>
    </message>
    <message>
        <source>Dock back to the tray</source>
        <translation>Volver a acoplar a la barra</translation>
    </message>
    <message>
        <source>Open in floating window</source>
        <translation>Abrir en una ventana flotante</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation>Salir de Pelorn</translation>
    </message>
</context>
<context>
    <name>PeerRequestPopups</name>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation>Un dispositivo en %1 quiere conectarse</translation>
    </message>
    <message numerus="yes">
        <source>%n devices want to connect</source>
        <translation>
            <numerusform>%n dispositivo quiere conectarse</numerusform>
            <numerusform>%n dispositivos quieren conectarse</numerusform>
        </translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation>Permítalo solo si es su teléfono.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 y %n más</numerusform>
            <numerusform>%1 y %n más</numerusform>
        </translation>
    </message>
    <message>
        <source>From %1. Allow only your phone.</source>
        <translation>Desde %1. Permita solo su teléfono.</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Denegar</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
</context>
<context>
    <name>PeerRequests</name>
    <message>
        <source>The device at %1 is not the one you allowed before</source>
        <translation>El dispositivo en %1 no es el que permitió antes</translation>
    </message>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation>Un dispositivo en %1 quiere conectarse</translation>
    </message>
    <message>
        <source>Its address now belongs to other hardware. Allow it only if you know why.</source>
        <translation>Su dirección pertenece ahora a otro hardware. Permítalo solo si sabe por qué.</translation>
    </message>
    <message>
        <source>If you just scanned the code with your phone, this is it.</source>
        <translation>Si acaba de escanear el código con su teléfono, es este.</translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation>Permítalo solo si es su teléfono.</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Denegar</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>Allowed the device at %1</source>
        <translation>Se permitió el dispositivo en %1</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Olvidar</translation>
    </message>
    <message>
        <source>Forget the device at %1</source>
        <translation>Olvidar el dispositivo en %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Hide this message</source>
        <translation>Ocultar este mensaje</translation>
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
        <translation>ahora</translation>
    </message>
    <message numerus="yes">
        <source>%n min ago</source>
        <extracomment>Minutes ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>hace %n min</numerusform>
            <numerusform>hace %n min</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n h ago</source>
        <extracomment>Hours ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>hace %n h</numerusform>
            <numerusform>hace %n h</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>ayer</translation>
    </message>
</context>
<context>
    <name>ScreenshotRow</name>
    <message>
        <source>Show %1 in file manager</source>
        <extracomment>%1 is a file&apos;s name</extracomment>
        <translation>Mostrar %1 en el gestor de archivos</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
</context>
<context>
    <name>ScreenshotsSection</name>
    <message>
        <source>Screenshots</source>
        <translation>Capturas de pantalla</translation>
    </message>
    <message>
        <source>Open screenshots folder</source>
        <translation>Abrir la carpeta de capturas de pantalla</translation>
    </message>
    <message>
        <source>Clear screenshot list</source>
        <translation>Vaciar la lista de capturas de pantalla</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Search notifications...</source>
        <translation>Buscar notificaciones…</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Buscar…</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Borrar la búsqueda</translation>
    </message>
</context>
<context>
    <name>ShellWindows</name>
    <message>
        <source>About Pelorn</source>
        <translation>Acerca de Pelorn</translation>
    </message>
</context>
<context>
    <name>StatusHeader</name>
    <message>
        <source>Connected via Bluetooth</source>
        <translation>Conectado por Bluetooth</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Waiting for phone</source>
        <translation>Esperando el teléfono</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Sin conexión</translation>
    </message>
</context>
<context>
    <name>StylePicker</name>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Glass</source>
        <extracomment>A window style: translucent</extracomment>
        <translation>Cristal</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>Window style</source>
        <translation>Estilo de ventana</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Show Pelorn</source>
        <translation>Mostrar Pelorn</translation>
    </message>
    <message>
        <source>Share Pelorn...</source>
        <translation>Compartir Pelorn…</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>Contactar con el soporte</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation>Iniciar al iniciar sesión</translation>
    </message>
    <message>
        <source>About Pelorn</source>
        <translation>Acerca de Pelorn</translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation>Salir de Pelorn</translation>
    </message>
    <message>
        <source>no phone connected</source>
        <translation>ningún teléfono conectado</translation>
    </message>
    <message>
        <source>phone connected over Bluetooth</source>
        <translation>teléfono conectado por Bluetooth</translation>
    </message>
    <message>
        <source>phone connected over the network</source>
        <translation>teléfono conectado por la red</translation>
    </message>
    <message>
        <source>phone connected</source>
        <translation>teléfono conectado</translation>
    </message>
    <message>
        <source>%1; a device is waiting to connect</source>
        <extracomment>%1 is the phone&apos;s state, as in &quot;phone connected&quot;</extracomment>
        <translation>%1; un dispositivo espera para conectarse</translation>
    </message>
    <message>
        <source>Pelorn — %1</source>
        <extracomment>The tray icon&apos;s tooltip: %1 is the state, as in &quot;phone connected&quot;</extracomment>
        <translation>Pelorn: %1</translation>
    </message>
</context>
<context>
    <name>UpdateAlerts</name>
    <message>
        <source>Pelorn %1 is available!</source>
        <extracomment>%1 is a version number</extracomment>
        <translation>¡Pelorn %1 está disponible!</translation>
    </message>
    <message>
        <source>A new version of Pelorn is ready to download.</source>
        <translation>Hay una nueva versión de Pelorn lista para descargar.</translation>
    </message>
    <message>
        <source>Download size: %1</source>
        <extracomment>%1 is a size as the update server gives it, such as &quot;12 MB&quot;</extracomment>
        <translation>Tamaño de la descarga: %1</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Descargar la actualización</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Recordármelo más tarde</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Omitir esta versión</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Pelorn está actualizado</translation>
    </message>
    <message>
        <source>Pelorn %1 is the latest version.</source>
        <extracomment>%1 is a version number</extracomment>
        <translation>Pelorn %1 es la versión más reciente.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Couldn&apos;t check for updates</source>
        <translation>No se pudieron buscar actualizaciones</translation>
    </message>
    <message>
        <source>We couldn&apos;t reach the update server. Check your internet connection and try again.</source>
        <translation>No se pudo contactar con el servidor de actualizaciones. Compruebe su conexión a Internet e inténtelo de nuevo.</translation>
    </message>
</context>
<context>
    <name>XdgAutostart</name>
    <message>
        <source>Tip: make sure the folder %1 is writable, then try again.</source>
        <extracomment>Shown under the reason Launch at Login could not be changed; %1 is a folder</extracomment>
        <translation>Consejo: asegúrese de que se puede escribir en la carpeta %1 e inténtelo de nuevo.</translation>
    </message>
</context>
</TS>
