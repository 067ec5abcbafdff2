<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he_IL">
<context>
    <name>AboutView</name>
    <message>
        <source>Your phone&apos;s notifications on your desktop.
Read, reply and find your phone without picking it up.</source>
        <translation>ההתראות של הטלפון שלך על שולחן העבודה.
לקרוא, להשיב ולמצוא את הטלפון בלי להרים אותו.</translation>
    </message>
    <message>
        <source>© %1 Pelorn. All rights reserved.</source>
        <extracomment>%1 is the year</extracomment>
        <translation>‏© %1 Pelorn. כל הזכויות שמורות.</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <extracomment>%1 is the version number, %2 the build number</extracomment>
        <translation>גרסה %1 (%2)</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>אתר</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>תמיכה</translation>
    </message>
</context>
<context>
    <name>ActiveCallBanner</name>
    <message>
        <source>Call in progress</source>
        <translation>שיחה פעילה</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Welcome to Pelorn!</source>
        <translation>ברוך בואך ל־Pelorn!</translation>
    </message>
    <message>
        <source>Pelorn creates a secure, encrypted connection between your Android phone and this computer so your notifications stay private.

The encryption key is created once and kept in Pelorn&apos;s data folder in your home directory, so there is nothing more to set up.</source>
        <translation>‏Pelorn יוצר חיבור מאובטח ומוצפן בין טלפון ה־Android שלך לבין המחשב הזה כדי שההתראות שלך יישארו פרטיות.

מפתח ההצפנה נוצר פעם אחת ונשמר בתיקיית הנתונים של Pelorn בתיקיית הבית שלך, כך שאין צורך בהגדרות נוספות.</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>הבנתי</translation>
    </message>
    <message>
        <source>Couldn&apos;t update Launch at Login</source>
        <translation>לא ניתן לשנות את „הפעלה עם הכניסה למערכת”</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>אישור</translation>
    </message>
    <message>
        <source>Contact Pelorn Support</source>
        <translation>פנייה לתמיכה של Pelorn</translation>
    </message>
    <message>
        <source>Email us at %1 and we&apos;ll get back to you. Include your Linux distribution and desktop, Android version, and what you&apos;re seeing — we usually reply within a day.</source>
        <extracomment>%1 is an email address</extracomment>
        <translation>כתבו לנו לכתובת %1 ונחזור אליכם. ציינו את הפצת הלינוקס ושולחן העבודה, את גרסת ה־Android ומה אתם רואים — בדרך כלל אנחנו עונים תוך יום.</translation>
    </message>
    <message>
        <source>Open in Mail</source>
        <translation>פתיחה בדוא״ל</translation>
    </message>
    <message>
        <source>Copy Email Address</source>
        <translation>העתקת כתובת הדוא״ל</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ביטול</translation>
    </message>
    <message>
        <source>Pelorn has no tray icon here</source>
        <translation>ל־Pelorn אין כאן סמל במגש המערכת</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons. Start Pelorn again from the applications menu to open its window. On GNOME, the AppIndicator extension (gnome-shell-extension-appindicator) adds a tray.</source>
        <extracomment>A desktop notification; the extension&apos;s and package&apos;s names stay as they are</extracomment>
        <translation>שולחן עבודה זה אינו מציג סמלים במגש המערכת. יש להפעיל את Pelorn שוב מתפריט היישומים כדי לפתוח את החלון שלו. ב־GNOME, ההרחבה AppIndicator ‏(gnome-shell-extension-appindicator) מוסיפה מגש.</translation>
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
        <translation>סוללה %1, בטעינה</translation>
    </message>
    <message>
        <source>Battery %1</source>
        <translation>סוללה %1</translation>
    </message>
</context>
<context>
    <name>CallPopup</name>
    <message>
        <source>Unknown caller</source>
        <translation>מתקשר לא ידוע</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>פתיחה</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>שיחה נכנסת</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>מענה</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>דחייה</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>שיחה שלא נענתה</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>התעלמות</translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>No notifications</source>
        <translation>אין התראות</translation>
    </message>
</context>
<context>
    <name>FilterSettingsView</name>
    <message>
        <source>App Filter</source>
        <translation>סינון יישומים</translation>
    </message>
    <message>
        <source>Toggle apps to show/hide their notifications.</source>
        <translation>הפעילו או כבו יישומים כדי להציג או להסתיר את ההתראות שלהם.</translation>
    </message>
    <message>
        <source>No apps yet</source>
        <translation>אין עדיין יישומים</translation>
    </message>
    <message>
        <source>Apps will appear here once they send notifications.</source>
        <translation>יישומים יופיעו כאן לאחר שישלחו התראות.</translation>
    </message>
    <message>
        <source>Show %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>הצגת התראות של %1</translation>
    </message>
</context>
<context>
    <name>FloatingWindowContent</name>
    <message>
        <source>Connected</source>
        <translation>מחובר</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>לא מחובר</translation>
    </message>
    <message>
        <source>Window opacity</source>
        <translation>אטימות החלון</translation>
    </message>
    <message>
        <source>Opacity %1%</source>
        <extracomment>%1 is the window&apos;s opacity as a percentage</extracomment>
        <translation>אטימות %1%</translation>
    </message>
</context>
<context>
    <name>GroupHeader</name>
    <message>
        <source>Unpin all</source>
        <translation>ביטול הצמדה של הכול</translation>
    </message>
    <message>
        <source>Clear all %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>ניקוי כל ההתראות של %1</translation>
    </message>
    <message numerus="yes">
        <source>%n notification(s)</source>
        <extracomment>A group of notifications for screen readers: how many it holds. Whether it is open is read from its state.</extracomment>
        <translation>
            <numerusform>התראה אחת</numerusform>
            <numerusform>%n התראות</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GroupsModel</name>
    <message>
        <source>Pinned</source>
        <extracomment>The group of pinned notifications</extracomment>
        <translation>מוצמדות</translation>
    </message>
</context>
<context>
    <name>IncomingCallBanner</name>
    <message>
        <source>Incoming call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation>שיחה נכנסת מ־%1</translation>
    </message>
    <message>
        <source>Unknown Caller</source>
        <translation>מתקשר לא ידוע</translation>
    </message>
    <message>
        <source>Incoming Call</source>
        <translation>שיחה נכנסת</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>דחייה</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>מענה</translation>
    </message>
</context>
<context>
    <name>MissedCallBanner</name>
    <message>
        <source>Missed call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation>שיחה שלא נענתה מ־%1</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>שיחה שלא נענתה</translation>
    </message>
    <message>
        <source>Unknown caller</source>
        <translation>מתקשר לא ידוע</translation>
    </message>
    <message>
        <source>Dismiss missed call</source>
        <translation>התעלמות מהשיחה שלא נענתה</translation>
    </message>
</context>
<context>
    <name>NotificationList</name>
    <message>
        <source>Notifications</source>
        <extracomment>The notification list, for screen readers.</extracomment>
        <translation>התראות</translation>
    </message>
    <message>
        <source>Scroll notifications</source>
        <extracomment>The notification list&apos;s scroll bar, for screen readers.</extracomment>
        <translation>גלילת ההתראות</translation>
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
        <translation>פתיחה</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>התעלמות</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>תשובה</translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation>תשובה…</translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from many apps</source>
        <translation>
            <numerusform>התראה חדשה אחת מיישומים רבים</numerusform>
            <numerusform>%n התראות חדשות מיישומים רבים</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>number of apps</comment>
        <extracomment>%1 is a number of apps, as in &quot;6 apps&quot;</extracomment>
        <translation>
            <numerusform>התראה חדשה אחת מ־%1</numerusform>
            <numerusform>%n התראות חדשות מ־%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n app(s)</source>
        <extracomment>How many apps the new notifications came from</extracomment>
        <translation>
            <numerusform>יישום אחד</numerusform>
            <numerusform>%n יישומים</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>app name</comment>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>
            <numerusform>התראה חדשה אחת מ־%1</numerusform>
            <numerusform>%n התראות חדשות מ־%1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotificationRow</name>
    <message>
        <source>Pinned</source>
        <translation>מוצמד</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>פתיחה</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>ביטול הצמדה</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>הצמדה</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>התעלמות</translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation>תשובה…</translation>
    </message>
    <message>
        <source>Reply to %1</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>תשובה ב־%1</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>שליחה</translation>
    </message>
</context>
<context>
    <name>PairingScreen</name>
    <message>
        <source>Pairing QR code</source>
        <translation>קוד QR לצימוד</translation>
    </message>
    <message>
        <source>Scan to pair</source>
        <translation>סרקו לצימוד</translation>
    </message>
    <message>
        <source>Open Pelorn on your phone
and tap &quot;Scan QR Code&quot;</source>
        <extracomment>&quot;Scan QR Code&quot; is the name of a button in the phone app</extracomment>
        <translation>פתחו את Pelorn בטלפון
והקישו על „Scan QR Code”</translation>
    </message>
    <message>
        <source>Address %1</source>
        <extracomment>%1 is a network address and port</extracomment>
        <translation>כתובת %1</translation>
    </message>
</context>
<context>
    <name>PanelFooter</name>
    <message>
        <source>Clear All</source>
        <translation>ניקוי הכול</translation>
    </message>
    <message>
        <source>Share Pelorn — earn free months</source>
        <translation>שתפו את Pelorn וקבלו חודשים בחינם</translation>
    </message>
    <message>
        <source>Stop ringing</source>
        <translation>הפסקת הצלצול</translation>
    </message>
    <message>
        <source>Find My Phone</source>
        <translation>איתור הטלפון שלי</translation>
    </message>
    <message>
        <source>Filter apps</source>
        <translation>סינון יישומים</translation>
    </message>
    <message>
        <source>Dock back to the tray</source>
        <translation>החזרה לסרגל</translation>
    </message>
    <message>
        <source>Open in floating window</source>
        <translation>פתיחה בחלון צף</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>סגירת החלון</translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation>יציאה מ־Pelorn</translation>
    </message>
</context>
<context>
    <name>PeerRequestPopups</name>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation>מכשיר בכתובת %1 מבקש להתחבר</translation>
    </message>
    <message numerus="yes">
        <source>%n devices want to connect</source>
        <translation>
            <numerusform>מכשיר אחד מבקש להתחבר</numerusform>
            <numerusform>%n מכשירים מבקשים להתחבר</numerusform>
        </translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation>יש לאשר רק אם זה הטלפון שלך.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 ועוד אחד</numerusform>
            <numerusform>%1 ועוד %n</numerusform>
        </translation>
    </message>
    <message>
        <source>From %1. Allow only your phone.</source>
        <translation>מ־%1. יש לאשר רק את הטלפון שלך.</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>אישור</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>דחייה</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>הצגה</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>פתיחה</translation>
    </message>
</context>
<context>
    <name>PeerRequests</name>
    <message>
        <source>The device at %1 is not the one you allowed before</source>
        <translation>המכשיר בכתובת %1 אינו זה שאישרת בעבר</translation>
    </message>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation>מכשיר בכתובת %1 מבקש להתחבר</translation>
    </message>
    <message>
        <source>Its address now belongs to other hardware. Allow it only if you know why.</source>
        <translation>הכתובת שייכת כעת לחומרה אחרת. יש לאשר רק אם ידוע לך מדוע.</translation>
    </message>
    <message>
        <source>If you just scanned the code with your phone, this is it.</source>
        <translation>אם זה עתה סרקת את הקוד בטלפון, זה הוא.</translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation>יש לאשר רק אם זה הטלפון שלך.</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>דחייה</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>אישור</translation>
    </message>
    <message>
        <source>Allowed the device at %1</source>
        <translation>המכשיר בכתובת %1 אושר</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>שכחה</translation>
    </message>
    <message>
        <source>Forget the device at %1</source>
        <translation>שכחת המכשיר בכתובת %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>אישור</translation>
    </message>
    <message>
        <source>Hide this message</source>
        <translation>הסתרת הודעה זו</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>Translate as &quot;RTL&quot; for a language written right to left, &quot;LTR&quot; otherwise</extracomment>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>RelativeAge</name>
    <message>
        <source>now</source>
        <translation>עכשיו</translation>
    </message>
    <message numerus="yes">
        <source>%n min ago</source>
        <extracomment>Minutes ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>לפני דקה</numerusform>
            <numerusform>לפני %n דק׳</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n h ago</source>
        <extracomment>Hours ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>לפני שעה</numerusform>
            <numerusform>לפני %n שע׳</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>אתמול</translation>
    </message>
</context>
<context>
    <name>ScreenshotRow</name>
    <message>
        <source>Show %1 in file manager</source>
        <extracomment>%1 is a file&apos;s name</extracomment>
        <translation>הצגת %1 במנהל הקבצים</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>הצגה במנהל הקבצים</translation>
    </message>
</context>
<context>
    <name>ScreenshotsSection</name>
    <message>
        <source>Screenshots</source>
        <translation>צילומי מסך</translation>
    </message>
    <message>
        <source>Open screenshots folder</source>
        <translation>פתיחת תיקיית צילומי המסך</translation>
    </message>
    <message>
        <source>Clear screenshot list</source>
        <translation>ניקוי רשימת צילומי המסך</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Search notifications...</source>
        <translation>חיפוש בהתראות…</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>חיפוש…</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>ניקוי החיפוש</translation>
    </message>
</context>
<context>
    <name>ShellWindows</name>
    <message>
        <source>About Pelorn</source>
        <translation>על אודות Pelorn</translation>
    </message>
</context>
<context>
    <name>StatusHeader</name>
    <message>
        <source>Connected via Bluetooth</source>
        <translation>מחובר דרך Bluetooth</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>מחובר</translation>
    </message>
    <message>
        <source>Waiting for phone</source>
        <translation>ממתין לטלפון</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>לא מקוון</translation>
    </message>
</context>
<context>
    <name>StylePicker</name>
    <message>
        <source>Light</source>
        <translation>בהיר</translation>
    </message>
    <message>
        <source>Glass</source>
        <extracomment>A window style: translucent</extracomment>
        <translation>זכוכית</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>כהה</translation>
    </message>
    <message>
        <source>Window style</source>
        <translation>סגנון החלון</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Show Pelorn</source>
        <translation>הצגת Pelorn</translation>
    </message>
    <message>
        <source>Share Pelorn...</source>
        <translation>שיתוף Pelorn…</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>פנייה לתמיכה</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>בדיקת עדכונים…</translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation>הפעלה עם הכניסה למערכת</translation>
    </message>
    <message>
        <source>About Pelorn</source>
        <translation>על אודות Pelorn</translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation>יציאה מ־Pelorn</translation>
    </message>
    <message>
        <source>no phone connected</source>
        <translation>אין טלפון מחובר</translation>
    </message>
    <message>
        <source>phone connected over Bluetooth</source>
        <translation>הטלפון מחובר דרך Bluetooth</translation>
    </message>
    <message>
        <source>phone connected over the network</source>
        <translation>הטלפון מחובר דרך הרשת</translation>
    </message>
    <message>
        <source>phone connected</source>
        <translation>הטלפון מחובר</translation>
    </message>
    <message>
        <source>%1; a device is waiting to connect</source>
        <extracomment>%1 is the phone&apos;s state, as in &quot;phone connected&quot;</extracomment>
        <translation>%1; מכשיר ממתין להתחברות</translation>
    </message>
    <message>
        <source>Pelorn — %1</source>
        <extracomment>The tray icon&apos;s tooltip: %1 is the state, as in &quot;phone connected&quot;</extracomment>
        <translation>Pelorn — %1</translation>
    </message>
</context>
<context>
    <name>UpdateAlerts</name>
    <message>
        <source>Pelorn %1 is available!</source>
        <extracomment>%1 is a version number</extracomment>
        <translation>‏Pelorn %1 זמין!</translation>
    </message>
    <message>
        <source>A new version of Pelorn is ready to download.</source>
        <translation>גרסה חדשה של Pelorn מוכנה להורדה.</translation>
    </message>
    <message>
        <source>Download size: %1</source>
        <extracomment>%1 is a size as the update server gives it, such as &quot;12 MB&quot;</extracomment>
        <translation>גודל ההורדה: ⁦%1⁩</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>הורדת העדכון</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>הזכר לי מאוחר יותר</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>דילוג על גרסה זו</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>הגרסה שלך עדכנית</translation>
    </message>
    <message>
        <source>Pelorn %1 is the latest version.</source>
        <extracomment>%1 is a version number</extracomment>
        <translation>‏Pelorn %1 היא הגרסה העדכנית ביותר.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>אישור</translation>
    </message>
    <message>
        <source>Couldn&apos;t check for updates</source>
        <translation>לא ניתן לבדוק אם יש עדכונים</translation>
    </message>
    <message>
        <source>We couldn&apos;t reach the update server. Check your internet connection and try again.</source>
        <translation>לא ניתן להתחבר לשרת העדכונים. יש לבדוק את החיבור לאינטרנט ולנסות שוב.</translation>
    </message>
</context>
<context>
    <name>XdgAutostart</name>
    <message>
        <source>Tip: make sure the folder %1 is writable, then try again.</source>
        <extracomment>Shown under the reason Launch at Login could not be changed; %1 is a folder</extracomment>
        <translation>עצה: יש לוודא שאפשר לכתוב לתיקייה %1 ולנסות שוב.</translation>
    </message>
</context>
</TS>
