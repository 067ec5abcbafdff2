import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// Three icon segments for the floating window's style: light, glass, dark.
Rectangle {
    id: root

    required property WindowSettings settings

    readonly property var styles: [
        { style: Theme.styleLight, symbol: "sun.max", name: "Light", label: qsTr("Light") },
        { style: Theme.styleGlass, symbol: "rectangle.on.rectangle", name: "Glass",
          //: A window style: translucent
          label: qsTr("Glass") },
        { style: Theme.styleDark, symbol: "moon", name: "Dark", label: qsTr("Dark") }
    ]

    implicitWidth: 90
    implicitHeight: 20
    radius: 5
    color: Theme.alpha(Theme.quaternaryFill, 0.8)
    Accessible.role: Accessible.PageTabList
    Accessible.name: qsTr("Window style")

    RowLayout {
        anchors.fill: parent
        anchors.margins: 2
        spacing: 2

        Repeater {
            model: root.styles

            AbstractButton {
                id: segment

                required property var modelData

                readonly property bool selected: root.settings.style === modelData.style

                objectName: "style:" + modelData.name
                text: modelData.label
                checkable: true
                checked: selected
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Layout.fillWidth: true
                Layout.fillHeight: true
                Accessible.role: Accessible.PageTab
                Accessible.name: text
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: text
                Keys.onReturnPressed: clicked()
                background: Rectangle {
                    radius: 4
                    color: segment.selected ? Theme.controlBackground : "transparent"
                    border.width: segment.visualFocus ? 2 : (segment.selected ? 0.5 : 0)
                    border.color: segment.visualFocus ? Theme.focusRing : Theme.hairline
                }
                contentItem: Item {
                    Icon {
                        anchors.centerIn: parent
                        name: segment.modelData.symbol
                        size: 9
                        color: segment.selected ? Theme.primary : Theme.secondary
                    }
                }
                onClicked: root.settings.style = modelData.style
            }
        }
    }
}
