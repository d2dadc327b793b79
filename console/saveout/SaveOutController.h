// The main window's save-out commands: "Save As" for the ticked cameras
// (the options dialog, a file chooser per camera, the progress window and
// the saver the chosen type needs) and "Copy Frame".
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "Com.h"
#include "RangeSaves.h"
#include "SaveFiles.h"

class QTreeWidgetItem;

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace saveout {

class TSvForm;

// What the file chooser gives for one camera.
struct SaveChoice {
    QString path;  // folder, name and the extension of the chosen type
    std::int32_t first = 0;
    std::int32_t last = -1;
    bool eightBitMono = false;
    // The range as one TIFF stack for ImageJ at path (whose ".tif" would
    // otherwise stand for an image sequence).
    bool tiffStack = false;
};

// The type list of the file chooser; entries 1 to 6 save ".AVI", ".BMP",
// ".TIF", ".JPG", ".BIN" and, last, a TIFF stack ".tif".
inline constexpr const char *kSaveFilterList =
    "Windows Video File (AVI)|*.AVI|Windows Bitmap (BMP)| *.BMP|Tagged Image File Format "
    "(TIFF)|*.tif|Joint Photographics Experts Group (JPEG)|*.jpg|Binary Tarvo Image Data "
    "(BIN)|*.bin|TIFF Stack for ImageJ|*.tif";
inline constexpr int kTiffStackFilter = 6;

// The extension a type list entry (1..6) gives the chosen name.
QString SaveExtension(int filterIndex);

// The kind of save a choice makes: by its path's extension (compared in
// upper case), a TIFF stack when asked for.
SaveKind ChoiceKind(const SaveChoice &choice);
// The name its saver takes: the path, or for images the base name (the
// path less its extension).
QString ChoiceSaverName(const SaveChoice &choice);
// Every file the choice's save makes (FilesOfSave).
QStringList ChoiceFiles(const SaveChoice &choice);

class SaveOutController : public QObject {
    Q_OBJECT
  public:
    explicit SaveOutController(window::MainWindowParts &form);

    // "Save As".
    void DownloadConvertBut1Click();
    // "Copy Frame": the selected camera's picture onto the clipboard.
    void DownloadMCFF();
    // Another memory segment chosen: "Save As" is enabled exactly when the
    // current camera's segment holds an unsaved recording.
    void MemSegCBChange();

    // Saves one camera's selected segment as chosen, as "Save As" does once
    // its file chooser closed: the progress window, the saver of the file's
    // type, the frames saved noted in the segment (saved once all of its
    // recording is). The path carries the type's extension; the files of
    // the save that were there were already agreed to be replaced.
    SaveOutcome SaveCameraAs(QTreeWidgetItem *row, camera::TSonOfLumoCam &cam,
                             const SaveOptions &options, const SaveChoice &choice);

    // The file chooser, made once and shown for every camera.
    TSvForm &SvForm() { return *svForm_; }

    // The save of two cameras joined into one video; while empty, the
    // options dialog does not offer it.
    std::function<void(const SaveOptions &)> CombinedSave;

  private:
    // Saves one ticked camera; false when the whole command is to end.
    bool saveCamera(QTreeWidgetItem *row, camera::TSonOfLumoCam &cam, const SaveOptions &options);
    // Asks for the file; its path with extension, or empty when cancelled.
    QString chooseFile(camera::TSonOfLumoCam &cam);

    window::MainWindowParts &form_;
    TSvForm *svForm_ = nullptr;
    // The comment last confirmed in the options dialog, offered again for the
    // saves that follow while the console runs.
    QString sessionComment_;
};

}  // namespace saveout
