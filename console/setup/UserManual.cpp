/*
 * Produces the PDF user manual: the manual text is fixed HTML held in the program, laid out by a
 * QTextDocument and printed to a QPdfWriter on A4 pages with 20 mm margins at 300 dpi. Its
 * headings follow the console's workflow, from starting and connecting cameras through recording,
 * playback, analysis and saving to settings. The text is a raw string literal, so quotes inside it
 * need no escaping.
 */
#include "UserManual.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace setup {

namespace {

// Section numbers are typed into the headings by hand, so adding or removing a section means
// renumbering the ones after it.
const char *const kManualHtml = R"(
<h1>Tarvo Camera Control</h1>
<p>User manual, version 1.</p>

<h2>1. Starting</h2>
<p>The console reads its settings, shows its splash window, probes the frame-grabber
boards and opens the main window. When no board is found it says so; saved videos can
still be reviewed.</p>

<h2>2. Connecting cameras</h2>
<p>Press <b>Connect</b> (or File, Open Camera). The Camera Inventory lists the camera heads
known to this PC: name, Master or Slave, Color or Monochrome, and the board position
1 to 4. A camera in position 1 must always be connected. Check the cameras to use and
press <b>Connect Selected Cameras</b>. Each row of the camera list then goes from
Offline through Connecting... and Initialising... to Ready.
<b>Recover Data From Buffer</b> connects without touching the frame memory, so the
recordings of the previous session can still be played and saved.</p>

<h2>3. Record settings</h2>
<p>Choose the frame rate, the shutter, the trigger position (Start, Centre, End or
Custom), gain, gamma, white balance, the area of interest and the memory segments in
the Record Controls. The record time shows how long one segment records at the chosen
rate and window.</p>

<h2>4. Viewing, arming and triggering</h2>
<p>Select a camera row and press <b>View/Arm</b> once for live video and again to arm.
The cameras record into a ring of frame buffers until the trigger input of the master
camera's board or the <b>Trigger</b> button fires, then record the post-trigger frames
and stop. Frame 0 is the trigger frame; frames before it have negative numbers.</p>

<h2>5. Playback</h2>
<p>Play forwards and backwards, step, rewind and wind to the end with the Play Controls
or the keyboard, drag the frame slider, and mark a range with Mark In and Mark Out.
Post Record Image Quality adjusts white balance, gamma, brightness and contrast of the
display only.</p>

<h2>6. Measuring and analysing</h2>
<p>The Tools page holds calibration, distance measurement, grid, cross-hair and reticle;
the Pixel Analysis page holds pixel peak, row and column intensity and intensity over
time charts.</p>

<h2>7. Saving</h2>
<p>Save a marked range as an AVI video, as a BMP, TIF or JPG image sequence with an
information file, or as a raw buffer file that can be loaded back. Automatic download
saves every camera and segment after each recording.</p>

<h2>8. Settings and diagnostics</h2>
<p>Default Settings holds the defaults of frame rate, shutter, trigger, synchronisation,
frame information, folders and the Basic or Expert control set. With "Save to Debug
File" on, the console writes the diagnostic log Tarvo.log into the chosen folder.</p>
)";

}  // namespace

bool WriteUserManual(const QString &path) {
    QPdfWriter pdf(path);
    pdf.setTitle(QStringLiteral("Tarvo V1 User Manual"));
    pdf.setCreator(QStringLiteral("Tarvo"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    // The resolution sets the writer's device units; the margins do not depend on it because they
    // are given in millimetres.
    pdf.setResolution(300);
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(kManualHtml));
    // QTextDocument paginates itself against the writer's page area when printing.
    doc.print(&pdf);
    // Success is judged only by the file on disk holding some bytes after printing, since print
    // returns nothing to check.
    return QFile(path).size() > 0;
}

}  // namespace setup
