pragma Singleton
import QtQuick

// The one table from the views' symbol names to the glyphs of the icon set. The set is
// Material Icons (Apache-2.0), installed as the system font "Material Icons" by Debian's
// fonts-material-design-icons-iconfont. Another set can be swapped in here alone.
QtObject {
    readonly property string family: "Material Icons"
    // Material glyphs carry a margin of about a sixth of their box; this scale makes a glyph
    // look as large as a symbol of the stated size.
    readonly property real scale: 1.25

    readonly property var glyphs: ({
        "arrow.right.circle": "\ueaaa",        // arrow_circle_right
        "arrow.up.right.square": "\ue89e",     // open_in_new
        "arrowshape.turn.up.left": "\ue15e",   // reply
        "battery.0": "\uebdc",                 // battery_0_bar
        "battery.25": "\uebe0",                // battery_2_bar
        "battery.50": "\uebe2",                // battery_4_bar
        "battery.75": "\uebd4",                // battery_5_bar
        "battery.100": "\ue1a4",               // battery_full
        "bell.slash": "\ue7f6",                // notifications_off
        "bolt.fill": "\uea0b",                 // bolt
        "camera.viewfinder": "\uf056",         // screenshot
        "circle.lefthalf.filled": "\ueb37",    // contrast
        "folder": "\ue2c7",                    // folder
        "heart.fill": "\ue87d",                // favorite
        "iphone.radiowaves.left.and.right": "\ue62d", // vibration
        "line.3.horizontal.decrease": "\ue152", // filter_list
        "magnifyingglass": "\ue8b6",           // search
        "moon": "\ue51c",                      // dark_mode
        "paperplane.fill": "\ue163",           // send
        "phone.down.fill": "\ue0b1",           // call_end
        "phone.fill": "\ue0b0",                // call
        "photo": "\ue410",                     // photo
        "pin.fill": "\uf10d",                  // push_pin
        "pin.slash": "\uf10d",                 // push_pin, struck through
        "pin.slash.fill": "\uf10d",            // push_pin, struck through
        "rectangle.on.rectangle": "\ue3e0",    // filter_none
        "rectangle.portrait.and.arrow.right": "\ue9ba", // logout
        "speaker.slash.fill": "\ue04f",        // volume_off
        "sun.max": "\ue518",                   // light_mode
        "xmark": "\ue5cd",                     // close
        "xmark.circle.fill": "\ue5c9"          // cancel
    })
    // Symbols the set lacks as such: drawn turned and struck through (Icon.qml).
    readonly property var struck: ({
        "pin.slash": true,
        "pin.slash.fill": true
    })
    // The set's battery stands upright; the symbols lie on their side.
    readonly property var turned: ({
        "battery.0": 90,
        "battery.25": 90,
        "battery.50": 90,
        "battery.75": 90,
        "battery.100": 90
    })

    // Symbols that point along the line of text (forward, back, out): mirrored in a
    // right-to-left layout, as the desktop's own icon themes do.
    readonly property var directional: ({
        "arrow.right.circle": true,
        "arrow.up.right.square": true,
        "arrowshape.turn.up.left": true,
        "paperplane.fill": true,
        "rectangle.portrait.and.arrow.right": true
    })

    function glyph(name: string): string {
        return glyphs[name] ?? ""
    }
    function isStruck(name: string): bool {
        return struck[name] === true
    }
    function isDirectional(name: string): bool {
        return directional[name] === true
    }
    function rotationOf(name: string): real {
        return turned[name] ?? 0
    }
}
