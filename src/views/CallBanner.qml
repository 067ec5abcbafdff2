import QtQuick
import Pelorn.Views

// The banner for the phone's call state: ringing, in progress or missed; nothing for any
// other state. The state is compared exactly, letter case included.
Item {
    id: root

    required property QtObject store
    required property ViewActions actions
    // Rounds the banner's top corners to sit flush with a rounded panel.
    property real topRadius: 0

    readonly property string callState: store.incomingCallState === undefined
                                        ? "" : store.incomingCallState
    // Absent stays undefined; an empty text is a present text.
    readonly property var callerName: store.incomingCallContact
    readonly property var phoneNumber: store.incomingCallNumber

    implicitWidth: loader.implicitWidth
    implicitHeight: loader.item ? loader.item.implicitHeight : 0
    visible: loader.item !== null

    Loader {
        id: loader

        width: root.width
        sourceComponent: root.callState === "ringing" ? incoming
                       : root.callState === "offhook" ? active
                       : root.callState === "missed" ? missed : null
    }

    Component {
        id: incoming

        IncomingCallBanner {
            callerName: root.callerName
            phoneNumber: root.phoneNumber
            topRadius: root.topRadius
            onAccept: root.actions.acceptCall()
            onReject: root.actions.rejectCall()
        }
    }
    Component {
        id: active

        ActiveCallBanner {
            topRadius: root.topRadius
        }
    }
    Component {
        id: missed

        MissedCallBanner {
            callerName: root.callerName
            phoneNumber: root.phoneNumber
            topRadius: root.topRadius
            onDismiss: root.actions.dismissMissedCall()
        }
    }
}
