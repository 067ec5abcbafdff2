import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// One switch per app that has sent a notification since start-up: off hides the app's
// notifications. Apps stay listed when switched off.
Item {
    id: root

    required property SeenAppsModel apps

    implicitWidth: Theme.filterWidth
    implicitHeight: Theme.filterHeight
    // Right-to-left languages mirror the whole view.
    LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 4

        Label {
            text: qsTr("App Filter")
            font.pixelSize: 13
            font.bold: true
            color: Theme.primary
        }
        Label {
            text: qsTr("Toggle apps to show/hide their notifications.")
            font.pixelSize: 11
            color: Theme.secondary
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Rectangle {
            implicitHeight: 1
            color: Theme.divider
            Layout.fillWidth: true
            Layout.topMargin: 2
            Layout.bottomMargin: 2
        }

        // Nothing seen yet.
        Item {
            objectName: "noApps"
            visible: root.apps.count === 0
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width
                spacing: 4

                Label {
                    text: qsTr("No apps yet")
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: Theme.tertiary
                    Layout.alignment: Qt.AlignHCenter
                }
                Label {
                    text: qsTr("Apps will appear here once they send notifications.")
                    font.pixelSize: 11
                    color: Theme.tertiary
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
            }
        }

        ListView {
            id: list

            objectName: "appList"
            visible: root.apps.count > 0
            model: root.apps
            spacing: 4
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Layout.fillWidth: true
            Layout.fillHeight: true
            ScrollBar.vertical: ThinScrollBar {}

            delegate: Item {
                id: appRow

                required property string appPackage
                required property string appName
                required property bool shown
                required property color accentColor

                objectName: "app:" + appPackage
                width: ListView.view.width - 8
                implicitHeight: rowLayout.implicitHeight + 8

                RowLayout {
                    id: rowLayout

                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    anchors.topMargin: 4
                    anchors.bottomMargin: 4
                    spacing: 8

                    Rectangle {
                        implicitWidth: 8
                        implicitHeight: 8
                        radius: 4
                        color: appRow.accentColor
                    }
                    Label {
                        objectName: "appName"
                        text: appRow.appName
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.primary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                    }
                    SmallSwitch {
                        objectName: "appSwitch"
                        checked: appRow.shown
                        //: %1 is an app's name
                        Accessible.name: qsTr("Show %1 notifications").arg(appRow.appName)
                        onToggled: root.apps.toggle(appRow.appPackage)
                    }
                }
            }
        }
    }
}
