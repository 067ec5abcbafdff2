import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The search field, written to the store's search text on every keystroke. The floating
// window's bar is a little more compact and sits on the control background.
Item {
    id: root

    required property QtObject store
    property bool floating: false

    readonly property alias field: field

    implicitHeight: plate.implicitHeight + (floating ? 16 : 16)
    implicitWidth: plate.implicitWidth + (floating ? 20 : 24)

    Rectangle {
        id: plate

        anchors.fill: parent
        anchors.leftMargin: root.floating ? 10 : 12
        anchors.rightMargin: root.floating ? 10 : 12
        anchors.topMargin: root.floating ? 8 : 10
        anchors.bottomMargin: root.floating ? 8 : 6
        implicitHeight: row.implicitHeight + (root.floating ? 12 : 10)
        implicitWidth: row.implicitWidth + 16
        radius: root.floating ? 6 : 8
        color: root.floating ? Theme.controlBackground : Theme.alpha(Theme.quaternaryFill, 0.5)
        border.width: field.activeFocus ? 2 : 0
        border.color: Theme.focusRing

        RowLayout {
            id: row

            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 6

            Icon {
                name: "magnifyingglass"
                size: root.floating ? 11 : 12
                color: Theme.restingIcon
            }
            TextField {
                id: field

                objectName: "searchField"
                placeholderText: root.floating ? qsTr("Search notifications...") : qsTr("Search...")
                placeholderTextColor: Theme.tertiary
                text: root.store.searchText
                font.pixelSize: 12
                color: Theme.primary
                background: null
                padding: 0
                leftPadding: 0
                rightPadding: 0
                selectByMouse: true
                Layout.fillWidth: true
                Accessible.name: placeholderText
                onTextEdited: root.store.searchText = text
                Keys.onEscapePressed: function (event) {
                    if (text.length > 0) {
                        root.store.searchText = ""
                        event.accepted = true
                    } else {
                        event.accepted = false
                    }
                }
            }
            IconButton {
                objectName: "clearSearch"
                visible: root.store.searchText.length > 0
                symbol: "xmark.circle.fill"
                symbolSize: root.floating ? 10 : 11
                symbolColor: Theme.restingIcon
                toolTip: qsTr("Clear search")
                padding: 0
                onClicked: root.store.searchText = ""
            }
        }
    }
}
