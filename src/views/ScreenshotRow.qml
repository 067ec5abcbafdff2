import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// One received screenshot; pressing it shows the file in the file manager.
AbstractButton {
    id: root

    required property string fileName
    required property string filePath
    required property string ageText

    signal revealRequested(string path)

    text: fileName
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: 0
    //: %1 is a file's name
    Accessible.name: qsTr("Show %1 in file manager").arg(fileName)
    Keys.onReturnPressed: clicked()
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: qsTr("Show in file manager")

    background: Rectangle {
        radius: 6
        color: Theme.alpha(Theme.rowBackground, root.hovered ? 0.7 : 0.4)
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.focusRing
    }
    contentItem: RowLayout {
        spacing: 8

        Icon {
            name: "photo"
            size: 10
            color: Theme.alpha(SystemColors.blue, 0.7)
            Layout.leftMargin: 8
        }
        ColumnLayout {
            spacing: 0
            Layout.fillWidth: true
            Layout.topMargin: 5
            Layout.bottomMargin: 5

            Label {
                objectName: "fileNameLabel"
                text: root.fileName
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: Theme.alpha(Theme.primary, 0.8)
                elide: Text.ElideMiddle
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
            }
            Label {
                text: root.ageText
                font.pixelSize: 10
                color: Theme.tertiary
            }
        }
        Icon {
            name: "arrow.right.circle"
            size: 10
            color: Theme.restingIcon
            Layout.rightMargin: 8
        }
    }
    onClicked: revealRequested(filePath)
}
