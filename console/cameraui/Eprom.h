// The information-memory editor ("Eprom"): the head's 91 bytes in a grid,
// read from and written to the head, saved to and loaded from Camera Info
// Files. The byte values live in an EpromModel; the grid shows them.
#pragma once

#include <QDialog>

#include "EpromModel.h"

class QPushButton;
class QTableWidget;

namespace camera {
class TSonOfLumoCam;
}

namespace cameraui {

class TEprom : public QDialog {
    Q_OBJECT
  public:
    enum GridColumn { AddrColumn, DigColumn, HexColumn, BinColumn, CharColumn };

    explicit TEprom(camera::TSonOfLumoCam &cam, QWidget *parent = nullptr);

    // Fills the grid from the camera's InfoBytes.
    void FormCreate();
    // True when the head's memory was read into the grid.
    bool ReadInfobutClick();
    // True when every byte was written and read back.
    bool WriteInfoClick();
    void BitBtn1Click();  // "Load from File"
    void BitBtn2Click();  // "Save to File"
    void OKButClick();

    const EpromModel &Model() const { return model_; }

    QTableWidget *MInfo = nullptr;
    QPushButton *ReadInfobut = nullptr;
    QPushButton *WriteInfo = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *OKBut = nullptr;

  protected:
    // Escape and the window's close box ask about unwritten changes as OK does.
    void reject() override;

  private:
    void showModel();
    void showRow(int address);
    void MInfoEdited(int row, int column);

    camera::TSonOfLumoCam &cam_;
    EpromModel model_;
    bool filling_ = false;
};

}  // namespace cameraui
