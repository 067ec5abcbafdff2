import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The About window's content: icon, name, version and build, website and support links, a
// tagline and the copyright line.
//
// Its colours come from its own window's palette, not from Theme: Theme turns dark while a
// floating window in the dark style shows, and that must not reach the About window.
Item {
    id: root

    required property ViewActions actions
    required property string version
    required property string build

    readonly property string websiteUrl: "https://pelorn.app"
    readonly property string supportAddress: "support@pelorn.app"
    readonly property string tagline: qsTr("Your phone's notifications on your desktop.\nRead, reply and find your phone without picking it up.")
    //: %1 is the year
    readonly property string copyright: qsTr("© %1 Pelorn. All rights reserved.").arg(2026)
    readonly property color textColor: root.palette.windowText
    // As faded as it can be while reading at 4.5:1 on the window.
    readonly property color secondaryColor: Theme.readable(root.palette.windowText, 0.55, 4.5,
                                                           [root.palette.window])

    implicitWidth: Theme.aboutWidth
    implicitHeight: Theme.aboutHeight
    // Right-to-left languages mirror the whole view.
    LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    Rectangle {
        objectName: "aboutBackground"
        anchors.fill: parent
        color: root.palette.window
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 8

        Image {
            objectName: "appIcon"
            source: "image://pelorn-icon/app"
            sourceSize: Qt.size(144, 144)
            smooth: true
            mipmap: true
            Layout.preferredWidth: 72
            Layout.preferredHeight: 72
            Layout.alignment: Qt.AlignHCenter
            Accessible.role: Accessible.Graphic
            Accessible.name: "Pelorn"
        }
        Label {
            text: "Pelorn"
            font.pixelSize: 20
            font.bold: true
            color: root.textColor
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            objectName: "versionLine"
            //: %1 is the version number, %2 the build number
            text: qsTr("Version %1 (%2)").arg(root.version).arg(root.build)
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: root.secondaryColor
            Layout.alignment: Qt.AlignHCenter
        }
        RowLayout {
            spacing: 16
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4

            LinkButton {
                objectName: "websiteLink"
                text: qsTr("Website")
                onClicked: root.actions.openUrl(root.websiteUrl)
            }
            LinkButton {
                objectName: "supportLink"
                text: qsTr("Support")
                onClicked: root.actions.openUrl("mailto:" + root.supportAddress)
            }
        }
        Label {
            text: root.tagline
            font.pixelSize: 10
            color: root.secondaryColor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.topMargin: 6
        }
        Label {
            text: root.copyright
            font.pixelSize: 10
            color: root.secondaryColor
            Layout.alignment: Qt.AlignHCenter
        }
    }
}
