<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar_EG">
<context>
    <name>AboutView</name>
    <message>
        <source>Your phone&apos;s notifications on your desktop.
Read, reply and find your phone without picking it up.</source>
        <translation>إشعارات هاتفك على سطح المكتب.
اقرأ وردّ واعثر على هاتفك دون أن تمسكه.</translation>
    </message>
    <message>
        <source>© %1 Pelorn. All rights reserved.</source>
        <extracomment>%1 is the year</extracomment>
        <translation>‏© %1 Pelorn. جميع الحقوق محفوظة.</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <extracomment>%1 is the version number, %2 the build number</extracomment>
        <translation>الإصدار %1 (%2)</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>الموقع</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>الدعم</translation>
    </message>
</context>
<context>
    <name>ActiveCallBanner</name>
    <message>
        <source>Call in progress</source>
        <translation>مكالمة جارية</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Welcome to Pelorn!</source>
        <translation>مرحبًا بك في Pelorn!</translation>
    </message>
    <message>
        <source>Pelorn creates a secure, encrypted connection between your Android phone and this computer so your notifications stay private.

The encryption key is created once and kept in Pelorn&apos;s data folder in your home directory, so there is nothing more to set up.</source>
        <translation>ينشئ Pelorn اتصالًا آمنًا ومشفّرًا بين هاتف Android وهذا الحاسوب لتبقى إشعاراتك خاصة.

يُنشأ مفتاح التشفير مرة واحدة ويُحفظ في مجلد بيانات Pelorn داخل مجلد المنزل، فلا يلزم أي إعداد آخر.</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>فهمت</translation>
    </message>
    <message>
        <source>Couldn&apos;t update Launch at Login</source>
        <translation>تعذّر تغيير «التشغيل عند تسجيل الدخول»</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>حسنًا</translation>
    </message>
    <message>
        <source>Contact Pelorn Support</source>
        <translation>الاتصال بدعم Pelorn</translation>
    </message>
    <message>
        <source>Email us at %1 and we&apos;ll get back to you. Include your Linux distribution and desktop, Android version, and what you&apos;re seeing — we usually reply within a day.</source>
        <extracomment>%1 is an email address</extracomment>
        <translation>راسلنا على %1 وسنرد عليك. اذكر توزيعة Linux وسطح المكتب الذي تستخدمه وإصدار Android وما تراه، فنحن نرد عادةً في غضون يوم.</translation>
    </message>
    <message>
        <source>Open in Mail</source>
        <translation>فتح في البريد</translation>
    </message>
    <message>
        <source>Copy Email Address</source>
        <translation>نسخ عنوان البريد الإلكتروني</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Pelorn has no tray icon here</source>
        <translation>لا توجد أيقونة لـ Pelorn في علبة النظام هنا</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons. Start Pelorn again from the applications menu to open its window. On GNOME, the AppIndicator extension (gnome-shell-extension-appindicator) adds a tray.</source>
        <extracomment>A desktop notification; the extension&apos;s and package&apos;s names stay as they are</extracomment>
        <translation>سطح المكتب هذا لا يعرض أيقونات علبة النظام. شغّل Pelorn مرة أخرى من قائمة التطبيقات لفتح نافذته. في GNOME، تضيف إضافة AppIndicator (gnome-shell-extension-appindicator) علبة للنظام.</translation>
    </message>
</context>
<context>
    <name>BatteryGroup</name>
    <message>
        <source>%1%</source>
        <extracomment>Battery level; %1 is the number, then the percent sign as this language places it</extracomment>
        <translation>%1٪</translation>
    </message>
    <message>
        <source>Battery %1, charging</source>
        <translation>البطارية %1، قيد الشحن</translation>
    </message>
    <message>
        <source>Battery %1</source>
        <translation>البطارية %1</translation>
    </message>
</context>
<context>
    <name>CallPopup</name>
    <message>
        <source>Unknown caller</source>
        <translation>متصل غير معروف</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>فتح</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>مكالمة واردة</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>ردّ</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>رفض</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>مكالمة فائتة</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>تجاهل</translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>No notifications</source>
        <translation>لا توجد إشعارات</translation>
    </message>
</context>
<context>
    <name>FilterSettingsView</name>
    <message>
        <source>App Filter</source>
        <translation>تصفية التطبيقات</translation>
    </message>
    <message>
        <source>Toggle apps to show/hide their notifications.</source>
        <translation>فعّل التطبيقات أو عطّلها لإظهار إشعاراتها أو إخفائها.</translation>
    </message>
    <message>
        <source>No apps yet</source>
        <translation>لا توجد تطبيقات بعد</translation>
    </message>
    <message>
        <source>Apps will appear here once they send notifications.</source>
        <translation>ستظهر التطبيقات هنا عندما ترسل إشعارات.</translation>
    </message>
    <message>
        <source>Show %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>إظهار إشعارات %1</translation>
    </message>
</context>
<context>
    <name>FloatingWindowContent</name>
    <message>
        <source>Connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>Window opacity</source>
        <translation>عتامة النافذة</translation>
    </message>
    <message>
        <source>Opacity %1%</source>
        <extracomment>%1 is the window&apos;s opacity as a percentage</extracomment>
        <translation>العتامة %1٪</translation>
    </message>
</context>
<context>
    <name>GroupHeader</name>
    <message>
        <source>Unpin all</source>
        <translation>إلغاء تثبيت الكل</translation>
    </message>
    <message>
        <source>Clear all %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>مسح كل إشعارات %1</translation>
    </message>
    <message numerus="yes">
        <source>%n notification(s)</source>
        <extracomment>A group of notifications for screen readers: how many it holds. Whether it is open is read from its state.</extracomment>
        <translation>
            <numerusform>لا إشعارات</numerusform>
            <numerusform>إشعار واحد</numerusform>
            <numerusform>إشعاران</numerusform>
            <numerusform>%n إشعارات</numerusform>
            <numerusform>%n إشعارًا</numerusform>
            <numerusform>%n إشعار</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GroupsModel</name>
    <message>
        <source>Pinned</source>
        <extracomment>The group of pinned notifications</extracomment>
        <translation>المثبّتة</translation>
    </message>
</context>
<context>
    <name>IncomingCallBanner</name>
    <message>
        <source>Incoming call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation>مكالمة واردة من %1</translation>
    </message>
    <message>
        <source>Unknown Caller</source>
        <translation>متصل غير معروف</translation>
    </message>
    <message>
        <source>Incoming Call</source>
        <translation>مكالمة واردة</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>رفض</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>ردّ</translation>
    </message>
</context>
<context>
    <name>MissedCallBanner</name>
    <message>
        <source>Missed call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation>مكالمة فائتة من %1</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>مكالمة فائتة</translation>
    </message>
    <message>
        <source>Unknown caller</source>
        <translation>متصل غير معروف</translation>
    </message>
    <message>
        <source>Dismiss missed call</source>
        <translation>تجاهل المكالمة الفائتة</translation>
    </message>
</context>
<context>
    <name>NotificationList</name>
    <message>
        <source>Notifications</source>
        <extracomment>The notification list, for screen readers.</extracomment>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>Scroll notifications</source>
        <extracomment>The notification list&apos;s scroll bar, for screen readers.</extracomment>
        <translation>تمرير الإشعارات</translation>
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
        <translation>فتح</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>تجاهل</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>ردّ</translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation>ردّ…</translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from many apps</source>
        <translation>
            <numerusform>لا إشعارات جديدة من تطبيقات كثيرة</numerusform>
            <numerusform>إشعار جديد واحد من تطبيقات كثيرة</numerusform>
            <numerusform>إشعاران جديدان من تطبيقات كثيرة</numerusform>
            <numerusform>%n إشعارات جديدة من تطبيقات كثيرة</numerusform>
            <numerusform>%n إشعارًا جديدًا من تطبيقات كثيرة</numerusform>
            <numerusform>%n إشعار جديد من تطبيقات كثيرة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>number of apps</comment>
        <extracomment>%1 is a number of apps, as in &quot;6 apps&quot;</extracomment>
        <translation>
            <numerusform>لا إشعارات جديدة من %1</numerusform>
            <numerusform>إشعار جديد واحد من %1</numerusform>
            <numerusform>إشعاران جديدان من %1</numerusform>
            <numerusform>%n إشعارات جديدة من %1</numerusform>
            <numerusform>%n إشعارًا جديدًا من %1</numerusform>
            <numerusform>%n إشعار جديد من %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n app(s)</source>
        <extracomment>How many apps the new notifications came from</extracomment>
        <translation>
            <numerusform>%n تطبيق</numerusform>
            <numerusform>تطبيق واحد</numerusform>
            <numerusform>تطبيقين</numerusform>
            <numerusform>%n تطبيقات</numerusform>
            <numerusform>%n تطبيقًا</numerusform>
            <numerusform>%n تطبيق</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>app name</comment>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>
            <numerusform>لا إشعارات جديدة من %1</numerusform>
            <numerusform>إشعار جديد واحد من %1</numerusform>
            <numerusform>إشعاران جديدان من %1</numerusform>
            <numerusform>%n إشعارات جديدة من %1</numerusform>
            <numerusform>%n إشعارًا جديدًا من %1</numerusform>
            <numerusform>%n إشعار جديد من %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotificationRow</name>
    <message>
        <source>Pinned</source>
        <translation>مثبّت</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>فتح</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>إلغاء التثبيت</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>تثبيت</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>تجاهل</translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation>ردّ…</translation>
    </message>
    <message>
        <source>Reply to %1</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>الرد في %1</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
</context>
<context>
    <name>PairingScreen</name>
    <message>
        <source>Pairing QR code</source>
        <translation>رمز QR للإقران</translation>
    </message>
    <message>
        <source>Scan to pair</source>
        <translation>امسح الرمز للإقران</translation>
    </message>
    <message>
        <source>Open Pelorn on your phone
and tap &quot;Scan QR Code&quot;</source>
        <extracomment>&quot;Scan QR Code&quot; is the name of a button in the phone app</extracomment>
        <translation>افتح Pelorn على هاتفك
واضغط على «Scan QR Code»</translation>
    </message>
    <message>
        <source>Address %1</source>
        <extracomment>%1 is a network address and port</extracomment>
        <translation>العنوان %1</translation>
    </message>
</context>
<context>
    <name>PanelFooter</name>
    <message>
        <source>Clear All</source>
        <translation>مسح الكل</translation>
    </message>
    <message>
        <source>Share Pelorn — earn free months</source>
        <translation>شارك Pelorn واحصل على أشهر مجانية</translation>
    </message>
    <message>
        <source>Stop ringing</source>
        <translation>إيقاف الرنين</translation>
    </message>
    <message>
        <source>Find My Phone</source>
        <translation>العثور على هاتفي</translation>
    </message>
    <message>
        <source>Filter apps</source>
        <translation>تصفية التطبيقات</translation>
    </message>
    <message>
        <source>Dock back to the tray</source>
        <translation>إعادة الإرساء إلى الشريط</translation>
    </message>
    <message>
        <source>Open in floating window</source>
        <translation>فتح في نافذة عائمة</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>إغلاق النافذة</translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation>إنهاء Pelorn</translation>
    </message>
</context>
<context>
    <name>PeerRequestPopups</name>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation>جهاز على العنوان %1 يريد الاتصال</translation>
    </message>
    <message numerus="yes">
        <source>%n devices want to connect</source>
        <translation>
            <numerusform>لا أجهزة تريد الاتصال</numerusform>
            <numerusform>جهاز واحد يريد الاتصال</numerusform>
            <numerusform>جهازان يريدان الاتصال</numerusform>
            <numerusform>%n أجهزة تريد الاتصال</numerusform>
            <numerusform>%n جهازًا يريد الاتصال</numerusform>
            <numerusform>%n جهاز يريد الاتصال</numerusform>
        </translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation>اسمح له فقط إن كان هاتفك.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1</numerusform>
            <numerusform>%1 وآخر</numerusform>
            <numerusform>%1 وآخران</numerusform>
            <numerusform>%1 و%n آخرين</numerusform>
            <numerusform>%1 و%n آخرين</numerusform>
            <numerusform>%1 و%n آخرين</numerusform>
        </translation>
    </message>
    <message>
        <source>From %1. Allow only your phone.</source>
        <translation>من %1. اسمح لهاتفك فقط.</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>سماح</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>رفض</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>إظهار</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>فتح</translation>
    </message>
</context>
<context>
    <name>PeerRequests</name>
    <message>
        <source>The device at %1 is not the one you allowed before</source>
        <translation>الجهاز على العنوان %1 ليس الجهاز الذي سمحت له من قبل</translation>
    </message>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation>جهاز على العنوان %1 يريد الاتصال</translation>
    </message>
    <message>
        <source>Its address now belongs to other hardware. Allow it only if you know why.</source>
        <translation>أصبح عنوانه يخص جهازًا آخر. اسمح له فقط إن كنت تعرف السبب.</translation>
    </message>
    <message>
        <source>If you just scanned the code with your phone, this is it.</source>
        <translation>إذا كنت قد مسحت الرمز للتو بهاتفك، فهذا هو.</translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation>اسمح له فقط إن كان هاتفك.</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>رفض</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>سماح</translation>
    </message>
    <message>
        <source>Allowed the device at %1</source>
        <translation>سُمح للجهاز على العنوان %1</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>نسيان</translation>
    </message>
    <message>
        <source>Forget the device at %1</source>
        <translation>نسيان الجهاز على العنوان %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>حسنًا</translation>
    </message>
    <message>
        <source>Hide this message</source>
        <translation>إخفاء هذه الرسالة</translation>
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
        <translation>الآن</translation>
    </message>
    <message numerus="yes">
        <source>%n min ago</source>
        <extracomment>Minutes ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>الآن</numerusform>
            <numerusform>منذ دقيقة</numerusform>
            <numerusform>منذ دقيقتين</numerusform>
            <numerusform>منذ %n دقائق</numerusform>
            <numerusform>منذ %n دقيقة</numerusform>
            <numerusform>منذ %n دقيقة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n h ago</source>
        <extracomment>Hours ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>الآن</numerusform>
            <numerusform>منذ ساعة</numerusform>
            <numerusform>منذ ساعتين</numerusform>
            <numerusform>منذ %n ساعات</numerusform>
            <numerusform>منذ %n ساعة</numerusform>
            <numerusform>منذ %n ساعة</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>أمس</translation>
    </message>
</context>
<context>
    <name>ScreenshotRow</name>
    <message>
        <source>Show %1 in file manager</source>
        <extracomment>%1 is a file&apos;s name</extracomment>
        <translation>إظهار %1 في مدير الملفات</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>إظهار في مدير الملفات</translation>
    </message>
</context>
<context>
    <name>ScreenshotsSection</name>
    <message>
        <source>Screenshots</source>
        <translation>لقطات الشاشة</translation>
    </message>
    <message>
        <source>Open screenshots folder</source>
        <translation>فتح مجلد لقطات الشاشة</translation>
    </message>
    <message>
        <source>Clear screenshot list</source>
        <translation>مسح قائمة لقطات الشاشة</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Search notifications...</source>
        <translation>البحث في الإشعارات…</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>بحث…</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>مسح البحث</translation>
    </message>
</context>
<context>
    <name>ShellWindows</name>
    <message>
        <source>About Pelorn</source>
        <translation>عن Pelorn</translation>
    </message>
</context>
<context>
    <name>StatusHeader</name>
    <message>
        <source>Connected via Bluetooth</source>
        <translation>متصل عبر Bluetooth</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Waiting for phone</source>
        <translation>بانتظار الهاتف</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>غير متصل بالشبكة</translation>
    </message>
</context>
<context>
    <name>StylePicker</name>
    <message>
        <source>Light</source>
        <translation>فاتح</translation>
    </message>
    <message>
        <source>Glass</source>
        <extracomment>A window style: translucent</extracomment>
        <translation>زجاجي</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>داكن</translation>
    </message>
    <message>
        <source>Window style</source>
        <translation>نمط النافذة</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Show Pelorn</source>
        <translation>إظهار Pelorn</translation>
    </message>
    <message>
        <source>Share Pelorn...</source>
        <translation>مشاركة Pelorn…</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>الاتصال بالدعم</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>التحقق من وجود تحديثات…</translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation>التشغيل عند تسجيل الدخول</translation>
    </message>
    <message>
        <source>About Pelorn</source>
        <translation>عن Pelorn</translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation>إنهاء Pelorn</translation>
    </message>
    <message>
        <source>no phone connected</source>
        <translation>لا يوجد هاتف متصل</translation>
    </message>
    <message>
        <source>phone connected over Bluetooth</source>
        <translation>الهاتف متصل عبر Bluetooth</translation>
    </message>
    <message>
        <source>phone connected over the network</source>
        <translation>الهاتف متصل عبر الشبكة</translation>
    </message>
    <message>
        <source>phone connected</source>
        <translation>الهاتف متصل</translation>
    </message>
    <message>
        <source>%1; a device is waiting to connect</source>
        <extracomment>%1 is the phone&apos;s state, as in &quot;phone connected&quot;</extracomment>
        <translation>%1؛ جهاز ينتظر الاتصال</translation>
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
        <translation>‏Pelorn %1 متاح الآن!</translation>
    </message>
    <message>
        <source>A new version of Pelorn is ready to download.</source>
        <translation>إصدار جديد من Pelorn جاهز للتنزيل.</translation>
    </message>
    <message>
        <source>Download size: %1</source>
        <extracomment>%1 is a size as the update server gives it, such as &quot;12 MB&quot;</extracomment>
        <translation>حجم التنزيل: ⁦%1⁩</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>تنزيل التحديث</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>ذكّرني لاحقًا</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>تخطي هذا الإصدار</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>أنت تستخدم أحدث إصدار</translation>
    </message>
    <message>
        <source>Pelorn %1 is the latest version.</source>
        <extracomment>%1 is a version number</extracomment>
        <translation>‏Pelorn %1 هو أحدث إصدار.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>حسنًا</translation>
    </message>
    <message>
        <source>Couldn&apos;t check for updates</source>
        <translation>تعذّر التحقق من وجود تحديثات</translation>
    </message>
    <message>
        <source>We couldn&apos;t reach the update server. Check your internet connection and try again.</source>
        <translation>تعذّر الوصول إلى خادم التحديثات. تحقق من اتصالك بالإنترنت وأعد المحاولة.</translation>
    </message>
</context>
<context>
    <name>XdgAutostart</name>
    <message>
        <source>Tip: make sure the folder %1 is writable, then try again.</source>
        <extracomment>Shown under the reason Launch at Login could not be changed; %1 is a folder</extracomment>
        <translation>تلميح: تأكد من أن المجلد %1 قابل للكتابة، ثم أعد المحاولة.</translation>
    </message>
</context>
</TS>
