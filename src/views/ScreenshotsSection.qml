import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The screenshots the phone sent lately: a header with the count, the folder and clear
// buttons, then the newest five.
ColumnLayout {
    id: root

    required property ScreenshotsModel screenshots
    required property ViewActions actions
    property bool floating: false

    spacing: 4

    RowLayout {
        spacing: 6
        Layout.fillWidth: true
        // On the groups' grid: the section sits 4 further in than a group in the floating
        // window, and its title leaves the room of a group's disclosure arrow.
        Layout.leftMargin: root.floating ? 4 : 8
        Layout.rightMargin: root.floating ? 4 : 8
        Layout.topMargin: root.floating ? 6 : 5
        Layout.bottomMargin: root.floating ? 6 : 5

        Item {
            implicitWidth: Theme.disclosureSlot
        }
        Icon {
            name: "camera.viewfinder"
            size: 10
            color: SystemColors.blue
            Layout.preferredWidth: Theme.markSlot
        }
        Label {
            objectName: "screenshotsTitle"
            text: qsTr("Screenshots")
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: Theme.alpha(Theme.primary, 0.8)
            Layout.fillWidth: true
        }
        Label {
            objectName: "screenshotCount"
            text: Number(root.screenshots.totalCount).toLocaleString(Qt.locale(), "f", 0)
            font.pixelSize: 10
            font.weight: Font.Medium
            color: Theme.secondary
            leftPadding: 6
            rightPadding: 6
            topPadding: 2
            bottomPadding: 2
            background: Rectangle {
                radius: height / 2
                color: Theme.alpha(Theme.quaternaryFill, 0.5)
            }
        }
        IconButton {
            objectName: "openScreenshotsFolder"
            symbol: "folder"
            symbolSize: 12
            symbolColor: hovered ? Theme.alpha(Theme.primary, 0.8) : Theme.restingIcon
            padding: 0
            toolTip: qsTr("Open screenshots folder")
            onClicked: root.actions.openFolder(root.screenshots.folder)
        }
        IconButton {
            objectName: "clearScreenshots"
            symbol: "xmark.circle.fill"
            symbolSize: 12
            symbolColor: hovered ? Theme.alpha(Theme.primary, 0.8) : Theme.restingIcon
            padding: 0
            toolTip: qsTr("Clear screenshot list")
            onClicked: root.screenshots.clear()
        }
    }

    Repeater {
        model: root.screenshots

        ScreenshotRow {
            objectName: "screenshotRow"
            // The rows' left edge, as the notification cards'.
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            Layout.fillWidth: true
            onRevealRequested: path => root.actions.showInFileManager(path)
        }
    }

    Rectangle {
        implicitHeight: 1
        color: Theme.alpha(Theme.divider, root.floating ? 0.5 : 1)
        Layout.fillWidth: true
        Layout.topMargin: 2
    }
}
