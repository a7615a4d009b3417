#!/usr/bin/env bash
# Printing through a private CUPS server with a PDF queue, from the built program under a
# private X server: the page's text and canvas, the job's title, a queue that refuses the
# job, and a print dialog that is cancelled; 印刷 while a page's fate is awaited.
# Usage: print_test.sh PATH/TO/inscribed-angle PATH/TO/tst_print [PATH/TO/tst_cupsqueue]
# tst_print's rows that print by Qt's own path run against the same server, and so does
# tst_cupsqueue, the test of the libcups queue, where it is given.
# Exits 0 when every check passed, 1 when one failed, 77 when skipped (as root only, and
# with the tools installed; on CI a missing tool fails).
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
source "$here/lib.sh"

usage="usage: print_test.sh PATH/TO/inscribed-angle PATH/TO/tst_print [PATH/TO/tst_cupsqueue]"
program=${1:?$usage}
printTest=${2:?$usage}
queueTest=${3:-}
white="255 255 255" red="255 0 0"

e2e_begin print 120
e2e_need Xvfb xdotool import convert pdftotext pdfimages pdfinfo \
  /usr/sbin/cupsd lpadmin lpstat cupsreject cupsaccept cancel
# Not a command, so looked for as a file.
cannot=
[[ -x /usr/lib/cups/backend/cups-pdf ]] ||
  cannot="printer-driver-cups-pdf is not installed (scripts/install-deps.sh installs it)"
[[ $(id -u) -eq 0 ]] || cannot="the private print server needs root"
if [[ -n $cannot ]]; then
  [[ ${CI:-} == true ]] && { echo "FAIL - $cannot"; exit 1; }
  e2e_skip "$cannot"
fi
e2e_start_display

# The print server's user reaches its spool and the PDFs through the test's folder.
chmod 755 "$E2E_DIR"
printer=$E2E_DIR/printer
e2e_on_cleanup bash "$here/cups_pdf_queue.sh" stop "$printer"
E2E_CUPS_SERVER=$(bash "$here/cups_pdf_queue.sh" start "$printer") || {
  echo "FAIL - the private print server did not start"
  cat "$printer/cups/log/"* 2>/dev/null | tail -n 20
  exit 1
}
export CUPS_SERVER=$E2E_CUPS_SERVER
pageLog=$printer/cups/log/page_log

e2e_start_program "$program"
e2e_wait_window '^円周角の定理'

# Whether a window of the program titled 印刷 takes the keyboard focus within 0.5 s; its
# id is then in E2E_DIALOG.
dialogFocused() {
  local i id
  for ((i = 0; i < 10; i++)); do
    id=$(xdotool getwindowfocus 2>/dev/null)
    if [[ -n $id && $id != "$E2E_WINDOW" ]] && xdotool search --all --onlyvisible \
      --pid "$E2E_PROGRAM_PID" --name '^印刷$' 2>/dev/null | grep -qx "$id"; then
      E2E_DIALOG=$id
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Prints with NAME through the name dialog; the print dialog, where one opens, is left
# to the caller. 印刷 is unavailable while the last page's fate is awaited, up to 5 s, so
# it is pressed again until the dialog opens.
askToPrint() {
  local i
  for ((i = 0; i < 14; i++)); do
    e2e_click_control "Command6"
    dialogFocused && break
  done
  [[ $i -lt 14 ]] || { e2e_fail "印刷 opens the name dialog within 7 s"; return 1; }
  nameDialog=$E2E_DIALOG
  e2e_type "$1"
  e2e_key Return
}

# Waits up to 20 s for the page log to have N lines.
waitForPages() {
  local i
  for ((i = 0; i < 200; i++)); do
    [[ -f $pageLog && $(wc -l <"$pageLog") -ge $1 ]] && return 0
    sleep 0.1
  done
  return 1
}

# A red memo stroke, away from the figure.
memoStroke() {
  e2e_click_control "Command3"
  e2e_click_control "Option1(4)"
  e2e_drag_canvas $(for ((x = 60; x <= 200; x += 10)); do echo "$x $1"; done)
  e2e_click_control "Command3"
}

# --- cancel: with no default queue the print dialog opens ---------------------------------

memoStroke 610
e2e_expect_canvas_pixel "a memo stroke before the print" 130 610 "$red"
if askToPrint "Hanako"; then
  e2e_wait_dialog '^印刷$' "$nameDialog" && e2e_key Escape
fi
e2e_click_canvas 700 600 3
e2e_expect_canvas_pixel "after a cancelled print dialog the stroke is no background: \
the right button wipes it" 130 610 "$white"
e2e_check "a cancelled print dialog prints nothing" test ! -s "$pageLog"

# --- a page through the queue -------------------------------------------------------------

lpadmin -d test-pdf
memoStroke 610
e2e_take_shot
convert "$E2E_SHOT" -crop 878x630+$E2E_CANVAS_LEFT+$E2E_CANVAS_TOP +repage "$E2E_DIR/canvas.png"
askToPrint "Taro"
e2e_check "the queue prints one page" waitForPages 1
# An accepted job brings up no message: no other window of the program is shown.
sleep 0.5
e2e_check "an accepted job brings up no message" test "$(xdotool search --all --onlyvisible \
  --pid "$E2E_PROGRAM_PID" --name '^印刷$' 2>/dev/null | wc -l)" -eq 0
e2e_check "the job carries the title and the name" \
  grep -qF "|円周角の定理　Taro" "$pageLog"
spooled=$(ls "$printer"/cups/spool/d*-001 2>/dev/null | head -n 1)
e2e_check "the queue keeps the document as submitted" test -s "$spooled"
# Captions that wrap onto several lines are read as one.
pdfText=$(pdftotext "$spooled" - 2>&1 | tr -d '\n ')
for text in "名前：Taro" 円周角 初期画面 直線 メモ 消しゴム 方眼 円周角に対する弧 \
  跡を残す 跡を消す 補助線 nonClear 印刷 終了 メモは消去される; do
  e2e_check "the page holds '$text' as text" grep -qF "$text" <<<"$pdfText"
done
pdfInfo=$(pdfinfo "$spooled" 2>&1)
e2e_check "one landscape page" awk '/^Pages:/ { p = $2 } /^Page size:/ { w = $3; h = $5 }
  END { exit !(p == 1 && w > h) }' <<<"$pdfInfo"
# The canvas is one image of the screen's pixels, stored losslessly and never smoothed,
# at a whole number of the queue's 300 dots per pixel.
images=$(pdfimages -list "$spooled" 2>&1 | awk 'NR > 2')
canvasImage=$(awk '$4 == 878 && $5 == 630' <<<"$images")
e2e_check "the page holds the canvas as one image of 878 x 630 pixels" \
  test "$(wc -l <<<"$canvasImage")" -eq 1 -a -n "$canvasImage"
e2e_check "no image is stored as JPEG" awk '$9 == "jpeg" || $9 == "jpx" { exit 1 }' <<<"$images"
e2e_check "the canvas at a whole number of printer dots per screen pixel: $canvasImage" \
  awk '{ exit !($13 > 0 && 300 % $13 == 0 && 300 / $13 >= 2 && $13 == $14) }' <<<"$canvasImage"
e2e_check "not smoothed by the viewer" bash -c '! grep -aq "/Interpolate true" "$1"' _ "$spooled"
pdfimages -png "$spooled" "$E2E_DIR/image" 2>/dev/null
canvasPng=$(printf '%s/image-%03d.png' "$E2E_DIR" "$(awk '{ print $2 }' <<<"$canvasImage")")
# Its pixels are the screen's: the marks and the stroke in their exact colours, and no
# colour that the palette does not hold.
imagePixel() { convert "$canvasPng" -format "%[fx:int(255*p{$1,$2}.r+.5)] %[fx:int(255*p{$1,$2}.g+.5)] %[fx:int(255*p{$1,$2}.b+.5)]" info:; }
e2e_check "the page's canvas holds the red stroke" test "$(imagePixel 130 610)" = "$red"
e2e_check "the blue mark at O" test "$(imagePixel 425 335)" = "0 0 255"
e2e_check "the red mark at P" test "$(imagePixel 343 110)" = "$red"
colours=$(convert "$canvasPng" -unique-colors txt:- | awk 'NR > 1 { print $3 }' | sort | tr '\n' ' ')
e2e_check "and only the colours of the screen: $colours" \
  test "$colours" = "#0000FF #FF0000 #FFFFFF "
# On the page at 2400 dpi the stroke is made of exact squares of the queue's dots: only
# its red and the white, its edges on the 300-dpi grid, its size a whole number of pixels.
# The renderer may put an edge that falls exactly between two rows on either side of it.
ppi=$(awk '{ print $13 }' <<<"$canvasImage")
dots=$((300 / ppi)) block=$((2400 / ppi))
pdftoppm -r 100 -png -singlefile "$spooled" "$E2E_DIR/page100"
read -r w h x y < <(convert "$E2E_DIR/page100.png" -crop 600x300+0+527 +repage -fill white \
  +opaque "#FF0000" -format "%@" info: | tr 'x+' '  ')
cx=$(((x - 5) * 24)) cy=$(((527 + y - 5) * 24)) cw=$(((w + 10) * 24)) ch=$(((h + 10) * 24))
pdftoppm -r 2400 -x "$cx" -y "$cy" -W "$cw" -H "$ch" -png -singlefile "$spooled" "$E2E_DIR/stroke"
crop=$E2E_DIR/stroke.png
colours=$(convert "$crop" -unique-colors txt:- | awk 'NR > 1 { print $3 }' | sort | tr '\n' ' ')
e2e_check "the stroke at 2400 dpi holds only red and white: $colours" \
  test "$colours" = "#FF0000 #FFFFFF "
read -r rw rh rx ry < <(convert "$crop" -fill white +opaque "#FF0000" -format "%@" info: |
  tr 'x+' '  ')
onGrid() { (( ($1 + 1) % 8 <= 2 )); } # within one row of a 300-dpi dot's edge
wholePixels() { (( ($1 + 1) % block <= 2 )); }
e2e_check "its edges lie on the queue's dots and its size is whole pixels of $dots dots: \
$rw x $rh at ($((cx + rx)), $((cy + ry)))" \
  bash -c "$(declare -f onGrid wholePixels); block=$block
    onGrid $((cx + rx)) && onGrid $((cy + ry)) && wholePixels $rw && wholePixels $rh &&
    [[ $dots -ge 2 ]]"
e2e_check "the queue wrote the page as a PDF file" \
  bash -c 'pdfinfo "$1" | grep -q "^Pages: *1$"' _ "$(ls "$printer"/pdf/*.pdf 2>/dev/null | head -n 1)"
# E2E_KEEP_PAGE=FILE keeps the page as submitted, to look at.
[[ -n ${E2E_KEEP_PAGE:-} ]] && cp "$spooled" "$E2E_KEEP_PAGE"
e2e_click_canvas 700 600 3
e2e_expect_canvas_pixel "after the print the stroke is background: the right button keeps it" \
  130 610 "$red"

# --- a queue that refuses the job ---------------------------------------------------------

cupsreject -r "Out of paper" test-pdf
askToPrint "Jiro"
# The message box, a window of its own titled 印刷, takes the focus from the name dialog.
# Its text is checked by tst_print; E2E_KEEP_MESSAGE=FILE keeps a picture of it.
if e2e_wait_dialog '^印刷$' "$nameDialog"; then
  e2e_pass "a refused job brings up the message"
  [[ -n ${E2E_KEEP_MESSAGE:-} ]] && import -window "$E2E_DIALOG" png:"$E2E_KEEP_MESSAGE"
  e2e_key Return
fi
sleep 1
e2e_check "a refused job adds no page" test "$(wc -l <"$pageLog")" -eq 1
cupsaccept test-pdf

# --- a queue that has stopped -------------------------------------------------------------

cupsdisable -r "Paper jam" test-pdf
askToPrint "Saburo"
if e2e_wait_dialog '^印刷$' "$nameDialog"; then
  e2e_pass "a job in a stopped queue brings up the message"
  e2e_key Return
fi
e2e_check "the job waits in the queue" bash -c 'lpstat -o test-pdf | grep -q .'
cupsenable test-pdf
e2e_check "and prints once the queue runs again" waitForPages 2
e2e_check "under its title" grep -qF "|円周角の定理　Saburo" "$pageLog"

# --- a name that looks like a path and a command -------------------------------------------

# Plain text all the way: the title carries it as typed, and nothing is made of it.
name='../../evil;$(touch pwned)`touch pwned`'
askToPrint "$name"
e2e_check "the page of a name like a path and a command prints" waitForPages 3
e2e_check "under the name as typed" grep -qF "|円周角の定理　$name" "$pageLog"
e2e_check "and nothing ran or was written outside the queue's folder" test -z \
  "$(find "$E2E_DIR" "$PWD" -maxdepth 4 \( -name pwned -o -name '*evil*' \) -not -path "$printer/pdf/*" 2>/dev/null)"

# --- 印刷 again while a page's fate is awaited ----------------------------------------------

# A held job neither prints nor fails, so its state is read for the whole five seconds.
lpadmin -p test-pdf -o job-hold-until-default=indefinite
askToPrint "Shiro"
sleep 0.5
e2e_click_control "Command6"
# Not then, nor once the fate is known.
sleep 5.5
e2e_check "印刷 pressed again while the fate is awaited opens no dialog" test "$(xdotool search \
  --all --onlyvisible --pid "$E2E_PROGRAM_PID" --name '^印刷$' 2>/dev/null | wc -l)" -eq 0
e2e_click_control "Command6"
if e2e_wait_dialog '^印刷$'; then
  e2e_pass "once the fate is known, 印刷 asks for the name again"
  e2e_key Escape
fi
lpadmin -p test-pdf -R job-hold-until-default
cancel -a test-pdf

# --- Qt's own print path: Windows's, and a build without libcups ---------------------------

# The printer rows of the tests, which no machine's own printer is used for.
e2e_check "tst_print's rows for Qt's own print path pass against the private server" \
  env QT_QPA_PLATFORM=offscreen INSCRIBED_TEST_PRINTER=test-pdf "$printTest" \
  printerFailuresEndCleanly

# --- the libcups queue on its own ---------------------------------------------------------

if [[ -n $queueTest ]]; then
  e2e_check "tst_cupsqueue passes against the private server" \
    env QT_QPA_PLATFORM=offscreen "$queueTest"
fi

e2e_end
