import QtQuick
import QtQuick.Controls
import Pelorn.Views

// A borderless icon-only button. Its tooltip text is also its accessible name, and it can
// be reached with Tab and pressed with Space or Return.
AbstractButton {
    id: root

    property string symbol
    property real symbolSize: 12
    property color symbolColor: Theme.secondary
    property bool bold: false
    property bool flipped: false
    property string toolTip
    // A round plate under the symbol, for the hover controls of a row.
    property real plateSize: 0
    property color plateColor: "transparent"

    text: toolTip
    display: AbstractButton.IconOnly
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: 2
    implicitWidth: Math.max(plateSize, icon.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(plateSize, icon.implicitHeight) + topPadding + bottomPadding

    Accessible.name: toolTip
    Accessible.role: Accessible.Button
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    ToolTip.visible: hovered && toolTip.length > 0
    ToolTip.delay: 600
    ToolTip.text: toolTip

    background: Rectangle {
        radius: root.plateSize > 0 ? root.plateSize / 2 : 4
        color: root.plateSize > 0 ? root.plateColor
                                  : (root.down ? Theme.quaternaryFill : "transparent")
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.focusRing
        anchors.centerIn: parent
        width: root.plateSize > 0 ? root.plateSize : parent.width
        height: root.plateSize > 0 ? root.plateSize : parent.height
    }

    contentItem: Item {
        implicitWidth: icon.implicitWidth
        implicitHeight: icon.implicitHeight

        Icon {
            id: icon

            anchors.centerIn: parent
            name: root.symbol
            size: root.symbolSize
            color: root.symbolColor
            bold: root.bold
            mirrored: root.flipped
            opacity: root.hovered || root.down ? 1 : 0.92
        }
    }
}
