<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutView</name>
    <message>
        <source>Your phone&apos;s notifications on your desktop.
Read, reply and find your phone without picking it up.</source>
        <translation>在桌面上查看手机通知。
无需拿起手机即可阅读、回复和查找手机。</translation>
    </message>
    <message>
        <source>© %1 Pelorn. All rights reserved.</source>
        <extracomment>%1 is the year</extracomment>
        <translation>© %1 Pelorn。保留所有权利。</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <extracomment>%1 is the version number, %2 the build number</extracomment>
        <translation>版本 %1 (%2)</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>网站</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>支持</translation>
    </message>
</context>
<context>
    <name>ActiveCallBanner</name>
    <message>
        <source>Call in progress</source>
        <translation>通话中</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Welcome to Pelorn!</source>
        <translation>欢迎使用 Pelorn！</translation>
    </message>
    <message>
        <source>Pelorn creates a secure, encrypted connection between your Android phone and this computer so your notifications stay private.

The encryption key is created once and kept in Pelorn&apos;s data folder in your home directory, so there is nothing more to set up.</source>
        <translation>Pelorn 会在您的 Android 手机和这台计算机之间建立安全的加密连接，让您的通知保持私密。

加密密钥只创建一次，保存在主目录中 Pelorn 的数据文件夹里，无需其他设置。</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>知道了</translation>
    </message>
    <message>
        <source>Couldn&apos;t update Launch at Login</source>
        <translation>无法更改“登录时启动”</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Contact Pelorn Support</source>
        <translation>联系 Pelorn 支持</translation>
    </message>
    <message>
        <source>Email us at %1 and we&apos;ll get back to you. Include your Linux distribution and desktop, Android version, and what you&apos;re seeing — we usually reply within a day.</source>
        <extracomment>%1 is an email address</extracomment>
        <translation>请发送电子邮件至 %1，我们会尽快回复。请注明您的 Linux 发行版和桌面环境、Android 版本以及您遇到的情况——我们通常会在一天内回复。</translation>
    </message>
    <message>
        <source>Open in Mail</source>
        <translation>在邮件中打开</translation>
    </message>
    <message>
        <source>Copy Email Address</source>
        <translation>复制电子邮件地址</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Pelorn has no tray icon here</source>
        <translation>Pelorn 在此处没有托盘图标</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons. Start Pelorn again from the applications menu to open its window. On GNOME, the AppIndicator extension (gnome-shell-extension-appindicator) adds a tray.</source>
        <extracomment>A desktop notification; the extension&apos;s and package&apos;s names stay as they are</extracomment>
        <translation>此桌面不显示托盘图标。请从应用程序菜单再次启动 Pelorn 以打开其窗口。在 GNOME 上，AppIndicator 扩展（gnome-shell-extension-appindicator）可添加托盘。</translation>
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
        <translation>电池 %1，正在充电</translation>
    </message>
    <message>
        <source>Battery %1</source>
        <translation>电池 %1</translation>
    </message>
</context>
<context>
    <name>CallPopup</name>
    <message>
        <source>Unknown caller</source>
        <translation>未知来电</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>来电</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>接听</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>拒接</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>未接来电</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>No notifications</source>
        <translation>没有通知</translation>
    </message>
</context>
<context>
    <name>FilterSettingsView</name>
    <message>
        <source>App Filter</source>
        <translation>应用过滤</translation>
    </message>
    <message>
        <source>Toggle apps to show/hide their notifications.</source>
        <translation>开关应用以显示或隐藏其通知。</translation>
    </message>
    <message>
        <source>No apps yet</source>
        <translation>暂无应用</translation>
    </message>
    <message>
        <source>Apps will appear here once they send notifications.</source>
        <translation>应用发送通知后会显示在这里。</translation>
    </message>
    <message>
        <source>Show %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>显示 %1 的通知</translation>
    </message>
</context>
<context>
    <name>FloatingWindowContent</name>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Window opacity</source>
        <translation>窗口不透明度</translation>
    </message>
    <message>
        <source>Opacity %1%</source>
        <extracomment>%1 is the window&apos;s opacity as a percentage</extracomment>
        <translation>不透明度 %1%</translation>
    </message>
</context>
<context>
    <name>GroupHeader</name>
    <message>
        <source>Unpin all</source>
        <translation>全部取消固定</translation>
    </message>
    <message>
        <source>Clear all %1 notifications</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>清除 %1 的所有通知</translation>
    </message>
    <message numerus="yes">
        <source>%n notification(s)</source>
        <extracomment>A group of notifications for screen readers: how many it holds. Whether it is open is read from its state.</extracomment>
        <translation>
            <numerusform>%n 条通知</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GroupsModel</name>
    <message>
        <source>Pinned</source>
        <extracomment>The group of pinned notifications</extracomment>
        <translation>已固定</translation>
    </message>
</context>
<context>
    <name>IncomingCallBanner</name>
    <message>
        <source>Incoming call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation>%1 来电</translation>
    </message>
    <message>
        <source>Unknown Caller</source>
        <translation>未知来电</translation>
    </message>
    <message>
        <source>Incoming Call</source>
        <translation>来电</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>拒接</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>接听</translation>
    </message>
</context>
<context>
    <name>MissedCallBanner</name>
    <message>
        <source>Missed call from %1</source>
        <extracomment>%1 is the caller&apos;s name or number</extracomment>
        <translation>%1 的未接来电</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>未接来电</translation>
    </message>
    <message>
        <source>Unknown caller</source>
        <translation>未知来电</translation>
    </message>
    <message>
        <source>Dismiss missed call</source>
        <translation>关闭未接来电</translation>
    </message>
</context>
<context>
    <name>NotificationList</name>
    <message>
        <source>Notifications</source>
        <extracomment>The notification list, for screen readers.</extracomment>
        <translation>通知</translation>
    </message>
    <message>
        <source>Scroll notifications</source>
        <extracomment>The notification list&apos;s scroll bar, for screen readers.</extracomment>
        <translation>滚动通知</translation>
    </message>
</context>
<context>
    <name>NotificationPopups</name>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>回复</translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation>回复…</translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from many apps</source>
        <translation>
            <numerusform>来自多个应用的 %n 条新通知</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>number of apps</comment>
        <extracomment>%1 is a number of apps, as in &quot;6 apps&quot;</extracomment>
        <translation>
            <numerusform>来自 %1 的 %n 条新通知</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n app(s)</source>
        <extracomment>How many apps the new notifications came from</extracomment>
        <translation>
            <numerusform>%n 个应用</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new notification(s) from %1</source>
        <comment>app name</comment>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>
            <numerusform>来自 %1 的 %n 条新通知</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotificationRow</name>
    <message>
        <source>Pinned</source>
        <translation>已固定</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>取消固定</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>固定</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Reply...</source>
        <translation>回复…</translation>
    </message>
    <message>
        <source>Reply to %1</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>回复 %1</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
</context>
<context>
    <name>PairingScreen</name>
    <message>
        <source>Pairing QR code</source>
        <translation>配对二维码</translation>
    </message>
    <message>
        <source>Scan to pair</source>
        <translation>扫码配对</translation>
    </message>
    <message>
        <source>Open Pelorn on your phone
and tap &quot;Scan QR Code&quot;</source>
        <extracomment>&quot;Scan QR Code&quot; is the name of a button in the phone app</extracomment>
        <translation>在手机上打开 Pelorn，
然后点按“Scan QR Code”</translation>
    </message>
    <message>
        <source>Address %1</source>
        <extracomment>%1 is a network address and port</extracomment>
        <translation>地址 %1</translation>
    </message>
</context>
<context>
    <name>PanelFooter</name>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Share Pelorn — earn free months</source>
        <translation>分享 Pelorn，赢取免费月份</translation>
    </message>
    <message>
        <source>Stop ringing</source>
        <translation>停止响铃</translation>
    </message>
    <message>
        <source>Find My Phone</source>
        <translation>查找我的手机</translation>
    </message>
    <message>
        <source>Filter apps</source>
        <translation>过滤应用</translation>
    </message>
    <message>
        <source>Dock back to the tray</source>
        <translation>停靠回菜单栏</translation>
    </message>
    <message>
        <source>Open in floating window</source>
        <translation>在浮动窗口中打开</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>关闭窗口</translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation>退出 Pelorn</translation>
    </message>
</context>
<context>
    <name>PeerRequestPopups</name>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation>%1 处的设备请求连接</translation>
    </message>
    <message numerus="yes">
        <source>%n devices want to connect</source>
        <translation>
            <numerusform>%n 台设备请求连接</numerusform>
        </translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation>仅当它是您的手机时才允许。</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 等另外 %n 个</numerusform>
        </translation>
    </message>
    <message>
        <source>From %1. Allow only your phone.</source>
        <translation>来自 %1。请只允许您的手机。</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>允许</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>拒绝</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
</context>
<context>
    <name>PeerRequests</name>
    <message>
        <source>The device at %1 is not the one you allowed before</source>
        <translation>%1 处的设备不是您之前允许的那台</translation>
    </message>
    <message>
        <source>A device at %1 wants to connect</source>
        <translation>%1 处的设备请求连接</translation>
    </message>
    <message>
        <source>Its address now belongs to other hardware. Allow it only if you know why.</source>
        <translation>该地址现在属于另一台硬件。仅在您清楚原因时才允许。</translation>
    </message>
    <message>
        <source>If you just scanned the code with your phone, this is it.</source>
        <translation>如果您刚用手机扫描了二维码，就是它。</translation>
    </message>
    <message>
        <source>Allow it only if it is your phone.</source>
        <translation>仅当它是您的手机时才允许。</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>拒绝</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>允许</translation>
    </message>
    <message>
        <source>Allowed the device at %1</source>
        <translation>已允许 %1 处的设备</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>忘记</translation>
    </message>
    <message>
        <source>Forget the device at %1</source>
        <translation>忘记 %1 处的设备</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Hide this message</source>
        <translation>隐藏此消息</translation>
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
        <translation>刚刚</translation>
    </message>
    <message numerus="yes">
        <source>%n min ago</source>
        <extracomment>Minutes ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>%n 分钟前</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n h ago</source>
        <extracomment>Hours ago, kept short: it sits beside a notification&apos;s title</extracomment>
        <translation>
            <numerusform>%n 小时前</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>昨天</translation>
    </message>
</context>
<context>
    <name>ScreenshotRow</name>
    <message>
        <source>Show %1 in file manager</source>
        <extracomment>%1 is a file&apos;s name</extracomment>
        <translation>在文件管理器中显示 %1</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>在文件管理器中显示</translation>
    </message>
</context>
<context>
    <name>ScreenshotsSection</name>
    <message>
        <source>Screenshots</source>
        <translation>屏幕截图</translation>
    </message>
    <message>
        <source>Open screenshots folder</source>
        <translation>打开屏幕截图文件夹</translation>
    </message>
    <message>
        <source>Clear screenshot list</source>
        <translation>清空屏幕截图列表</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Search notifications...</source>
        <translation>搜索通知…</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>搜索…</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>清除搜索</translation>
    </message>
</context>
<context>
    <name>ShellWindows</name>
    <message>
        <source>About Pelorn</source>
        <translation>关于 Pelorn</translation>
    </message>
</context>
<context>
    <name>StatusHeader</name>
    <message>
        <source>Connected via Bluetooth</source>
        <translation>已通过蓝牙连接</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Waiting for phone</source>
        <translation>正在等待手机</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
</context>
<context>
    <name>StylePicker</name>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Glass</source>
        <extracomment>A window style: translucent</extracomment>
        <translation>玻璃</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Window style</source>
        <translation>窗口样式</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Show Pelorn</source>
        <translation>显示 Pelorn</translation>
    </message>
    <message>
        <source>Share Pelorn...</source>
        <translation>分享 Pelorn…</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>联系支持</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>检查更新…</translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation>登录时启动</translation>
    </message>
    <message>
        <source>About Pelorn</source>
        <translation>关于 Pelorn</translation>
    </message>
    <message>
        <source>Quit Pelorn</source>
        <translation>退出 Pelorn</translation>
    </message>
    <message>
        <source>no phone connected</source>
        <translation>未连接手机</translation>
    </message>
    <message>
        <source>phone connected over Bluetooth</source>
        <translation>手机已通过蓝牙连接</translation>
    </message>
    <message>
        <source>phone connected over the network</source>
        <translation>手机已通过网络连接</translation>
    </message>
    <message>
        <source>phone connected</source>
        <translation>手机已连接</translation>
    </message>
    <message>
        <source>%1; a device is waiting to connect</source>
        <extracomment>%1 is the phone&apos;s state, as in &quot;phone connected&quot;</extracomment>
        <translation>%1；有设备正在等待连接</translation>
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
        <translation>Pelorn %1 现已推出！</translation>
    </message>
    <message>
        <source>A new version of Pelorn is ready to download.</source>
        <translation>Pelorn 的新版本已可下载。</translation>
    </message>
    <message>
        <source>Download size: %1</source>
        <extracomment>%1 is a size as the update server gives it, such as &quot;12 MB&quot;</extracomment>
        <translation>下载大小：%1</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>下载更新</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>稍后提醒我</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>跳过此版本</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>Pelorn %1 is the latest version.</source>
        <extracomment>%1 is a version number</extracomment>
        <translation>Pelorn %1 是最新版本。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Couldn&apos;t check for updates</source>
        <translation>无法检查更新</translation>
    </message>
    <message>
        <source>We couldn&apos;t reach the update server. Check your internet connection and try again.</source>
        <translation>无法连接到更新服务器。请检查您的互联网连接，然后重试。</translation>
    </message>
</context>
<context>
    <name>XdgAutostart</name>
    <message>
        <source>Tip: make sure the folder %1 is writable, then try again.</source>
        <extracomment>Shown under the reason Launch at Login could not be changed; %1 is a folder</extracomment>
        <translation>提示：请确认文件夹 %1 可写，然后重试。</translation>
    </message>
</context>
</TS>
