import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// Decline or Accept: white label and icon on a coloured rounded plate.
AbstractButton {
    id: root

    property string symbol
    property color fill

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    topPadding: 6
    bottomPadding: 6
    Accessible.name: text
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        radius: 8
        color: root.down ? Qt.darker(root.fill, 1.15)
                         : root.hovered ? Qt.lighter(root.fill, 1.06) : root.fill

        // The focus ring goes round the plate, where it shows against the banner whatever
        // the plate's colour.
        Rectangle {
            objectName: "focusRing"
            visible: root.visualFocus
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: Theme.focusRing
        }
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        RowLayout {
            id: row

            anchors.centerIn: parent
            spacing: 5

            Icon {
                name: root.symbol
                size: 11
                color: "white"
            }
            Label {
                text: root.text
                Accessible.ignored: true
                color: "white"
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
        }
    }
}
