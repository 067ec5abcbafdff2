pragma Singleton
import QtQuick
import Pelorn.Views

// Sizes, fonts and colours of the views, in one place. Sizes are logical pixels. Colours
// follow the desktop's palette (light or dark); the named colours (green, orange, ...) are
// fixed and come from SystemColors.
QtObject {
    id: theme

    readonly property SystemPalette palette: SystemPalette {
        colorGroup: SystemPalette.Active
    }
    // Set while a floating window in the dark style is open: the views then take the dark
    // palette that window's controls have, whatever the desktop's.
    property bool darkStyleShown: false

    // Palette roles.
    readonly property color windowText: darkStyleShown ? "#f2f2f2" : palette.windowText
    // In the dark style, the grey that window shows.
    readonly property color window: darkStyleShown ? darkStyleBackground : palette.window
    readonly property color primary: windowText
    // Secondary text (app names, times, counts) and the fainter tertiary text (placeholders,
    // hints, the address): as faded as they can be while still reading at 4.5:1 on every
    // surface text sits on, in whatever palette the desktop has.
    readonly property color secondary: readable(primary, 0.55, 4.5, textSurfaces)
    readonly property color tertiary: readable(primary, 0.4, 4.5, textSurfaces)
    readonly property color quaternaryFill: alpha(primary, isDark ? 0.2 : 0.13)
    readonly property color hairline: alpha(primary, isDark ? 0.16 : 0.11)
    readonly property color divider: alpha(primary, isDark ? 0.14 : 0.1)
    readonly property color windowBackground: window
    // Fields. The dark style's own window is too dark for an inset field to show: its
    // fields are raised a step instead.
    readonly property color controlBackground: darkStyleShown ? Qt.tint(window, "#14ffffff")
                                                              : palette.base
    // The rows' "default background": a step lighter than the window in a dark palette
    // (white laid over it, so that even a near-black window gets cards that show), plain
    // white-ish in a light one.
    readonly property color rowBackground: isDark ? Qt.tint(window, "#1affffff")
                                                  : Qt.lighter(window, 1.08)
    // Green for text and symbols ("Call in progress"): the named green, darkened on a light
    // background (where it reads at about 2:1 on the call banner's tint) or lightened on a
    // dark one just enough to read at 4.5:1.
    readonly property color greenText: readableTone(
        SystemColors.green, 4.5, [window, Qt.tint(window, alpha(SystemColors.green, 0.08))])
    // Icon buttons at rest: faded, still 3:1 on every surface they sit on.
    readonly property color restingIcon: readable(primary, 0.45, 3, textSurfaces)
    // The surfaces text and icons sit on: the window, a row, a field, a popover, and the
    // fields and chips tinted with quaternaryFill.
    readonly property var textSurfaces: [window, rowBackground, controlBackground,
                                         raisedBackground,
                                         Qt.tint(window, alpha(quaternaryFill, 0.5))]

    // Popovers and other surfaces that float above the window: lighter than it in either
    // palette, with a border that shows on both.
    readonly property color raisedBackground: isDark ? Qt.tint(window, "#1affffff")
                                                     : Qt.lighter(window, 1.06)
    readonly property color popoverBorder: alpha(primary, isDark ? 0.22 : 0.14)
    // The desktop's highlight, darkened (or lightened) as little as it takes for a focus ring
    // or a selected symbol to show at 3:1 on the window, a row and a field.
    readonly property color accent: readableTone(darkStyleShown ? "#3d7eff" : palette.highlight, 3,
                                                 [window, rowBackground, controlBackground])
    // Keyboard focus rings: the accent, which reads at 3:1 on the window, rows and fields.
    readonly property color focusRing: accent
    readonly property bool isDark: window.hslLightness < 0.5
    // The panel's translucent material: the window colour, slightly see-through.
    readonly property color material: alpha(window, 0.94)

    // WindowSettings.Style in QML, whose own names are lower case and so out of reach.
    readonly property int styleLight: 0
    readonly property int styleGlass: 1
    readonly property int styleDark: 2

    // The floating window's dark style: white level 0.12.
    readonly property color darkStyleBackground: Qt.rgba(0.12, 0.12, 0.12, 1)

    // Fonts: the desktop's UI font; numbers in the monospaced system font.
    readonly property string monospaceFamily: "monospace"

    // The list's grid: headers (screenshots, groups) put their disclosure arrow and their
    // mark in slots of these widths, so that titles line up; cards (rows, screenshots) share
    // one left edge.
    readonly property int disclosureSlot: 9
    readonly property int markSlot: 13

    // A small bordered button (reply, Open): the height a row keeps for them.
    readonly property int smallButtonHeight: 22

    // Frames.
    readonly property int panelWidth: 380
    readonly property int panelHeight: 460
    readonly property int panelRadius: 12
    readonly property int floatingMinWidth: 380
    readonly property int floatingMaxWidth: 600
    readonly property int floatingMinHeight: 300
    readonly property int filterWidth: 280
    readonly property int filterHeight: 300
    readonly property int aboutWidth: 320
    readonly property int aboutHeight: 340

    // Motion.
    readonly property int hoverDuration: 150
    readonly property int replyDuration: 200
    readonly property int defaultDuration: 180

    // `c` may be a colour or a colour's name ("white", "#3daee9"): a name reaches the
    // function as text, whose r, g, b and a are undefined, so it goes through Qt.tint first
    // (tinting with a transparent colour gives the colour itself).
    function alpha(c: color, a: real): color {
        const rgb = Qt.tint(c, "transparent")
        return Qt.rgba(rgb.r, rgb.g, rgb.b, rgb.a * a)
    }

    // WCAG 2.1 contrast: relative luminance of an opaque colour, and the ratio of two.
    function luminance(c: color): real {
        const lin = v => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b)
    }
    function contrast(a: color, b: color): real {
        const la = luminance(a)
        const lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }
    // `c` as it shows over an opaque `background`.
    function over(c: color, background: color): color {
        return Qt.tint(background, c)
    }
    // `base` at the lowest opacity from `least` up that reads at `ratio` on every one of
    // `backgrounds`: the least a faded colour has to be strengthened to pass.
    function readable(base: color, least: real, ratio: real, backgrounds: var): color {
        for (let a = least; a < 1; a += 0.01) {
            const c = alpha(base, a)
            if (backgrounds.every(b => contrast(over(c, b), b) >= ratio))
                return c
        }
        return base
    }
    // `base` darkened (on light backgrounds) or lightened (on dark ones) the least that
    // reads at `ratio` on every one of `backgrounds`.
    function readableTone(base: color, ratio: real, backgrounds: var): color {
        const towards = isDark ? Qt.rgba(1, 1, 1, 1) : Qt.rgba(0, 0, 0, 1)
        for (let step = 0; step <= 1; step += 0.02) {
            const c = Qt.tint(base, alpha(towards, step))
            if (backgrounds.every(b => contrast(c, b) >= ratio))
                return c
        }
        return towards
    }

    // Battery: the icon by level, and its colour.
    function batterySymbol(level: int): string {
        if (level < 11)
            return "battery.0"
        if (level <= 25)
            return "battery.25"
        if (level <= 50)
            return "battery.50"
        if (level <= 75)
            return "battery.75"
        return "battery.100"
    }
    function batteryColor(level: int, charging: bool): color {
        if (charging)
            return SystemColors.green
        if (level < 21)
            return SystemColors.red
        if (level <= 50)
            return SystemColors.orange
        return SystemColors.green
    }
}
