#!/usr/bin/env bash
# Usage: render.sh TABLE PICTURES INSTALLATION
#
# Renders the icons of TABLE (icons.txt explains its format) into INSTALLATION, and each SVG below
# PICTURES, at its own size, to the same relative path there with the suffix .png.
# RSVG_CONVERT and RCC name the two tools, BOOTSTRAP_ICONS the folder of the general glyphs.
set -euo pipefail
shopt -s nullglob globstar

table=$1 pictures=$2 installation=$3
drawings=$(dirname "$table")/svg
prefix=/resview/Resources

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

declare -A palette collections
renders=() # pairs of PNG and SVG
line_number=0

fail() {
    echo "$table:$line_number: $1" >&2
    exit 1
}

# Prints glyph $1 as a nested SVG element whose currentColor is the palette's colour $2.
glyph() {
    local file=$drawings/$1.svg
    [[ $1 != bi:* ]] || file=$BOOTSTRAP_ICONS/${1#bi:}.svg
    [[ -f $file ]] || fail "there is no $file"
    [[ -v palette[$2] ]] || fail "unknown colour '$2'"
    echo "<g color='${palette[$2]}'>$(<"$file")</g>"
}

# Prints the SVG of one icon. Arguments: size, glyph, colour, badge, badge colour.
compose() {
    local width=${1%x*} height=${1#*x}
    echo "<svg xmlns='http://www.w3.org/2000/svg' width='$width' height='$height'" \
        "viewBox='0 0 $((16 * width / height)) 16'>"
    if [[ -z $4 ]]; then
        glyph "$2" "$3"
    else
        # The glyph is cut back around the badge, so that the two do not run into each other.
        echo "<mask id='gap'><path d='M0 0h16v16H0z' fill='#fff'/><circle cx='11.5' cy='11.5' r='5.2'/></mask>"
        echo "<g mask='url(#gap)'>"
        glyph "$2" "$3"
        echo "</g><g transform='translate(7 7) scale(.5625)'>"
        glyph "$4" "$5"
        echo "</g>"
    fi
    echo "</svg>"
}

add_icon() {
    local name=$1 png=$installation/$section/$1
    compose "${@:2}" >"$work/$line_number.svg"
    if [[ $section == *.rcc ]]; then
        # Always a PNG: Qt goes by the content when the suffix of the name does not fit.
        png=$work/$line_number.png
        collections[$section]+="<file alias='$name'>$png</file>"
    else
        mkdir -p "$installation/$section"
    fi
    renders+=("$png" "$work/$line_number.svg")
}

while read -r line; do
    line_number=$((line_number + 1))
    case $line in
    '' | '#'*) ;;
    '['*']') section=${line:1:-1} ;;
    *)
        IFS='|' read -r name rest <<<"$line"
        read -r name <<<"$name"
        read -r -a cells <<<"$rest"
        if [[ $section == colours ]]; then
            palette[$name]=${cells[0]}
        else
            ((${#cells[@]} == 3 || ${#cells[@]} == 5)) || fail "expected: name | size glyph colour [badge colour]"
            add_icon "$name" "${cells[@]}" "" ""
        fi
        ;;
    esac
done <"$table"

for svg in "$pictures"/**/*.svg; do
    png=$installation/${svg#"$pictures"/}
    mkdir -p "${png%/*}"
    renders+=("${png%.svg}.png" "$svg")
done

printf '%s\0' "${renders[@]}" | xargs -0 -n 2 -P "$(nproc)" "$RSVG_CONVERT" --output

for collection in "${!collections[@]}"; do
    echo "<RCC><qresource prefix='$prefix'>${collections[$collection]}</qresource></RCC>" >"$work/icons.qrc"
    mkdir -p "$(dirname "$installation/$collection")"
    "$RCC" --binary --no-compress "$work/icons.qrc" --output "$installation/$collection"
    sha256sum <"$installation/$collection" >"$installation/$collection.sha256"
done
