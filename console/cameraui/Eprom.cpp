/*
 * A modal editor for one camera's information memory. The grid shows each byte of an EpromModel in
 * decimal, hex, binary and character columns. Edits, reads, writes and file loads all change the
 * model first, and the grid is then redrawn from it. The camera's InfoBytes change only after a
 * complete read or a verified write. The model's unwritten flag decides the Write button, and it
 * decides whether saving or closing first asks to write.
 */
#include "Eprom.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CifFile.h"
#include "InfoMemoryWrite.h"
#include "camera/TarvoClass.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"

namespace cameraui {

namespace {

QPushButton *button(const char *name, const QString &caption, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(caption);
    return b;
}

// A file chosen in the console's own file dialog; empty when cancelled.
QString ChooseCifFile(QWidget *parent, const QString &title, const QStringList &filters,
                      bool saving) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName(saving ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An existing file is asked about with the console's own question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("CIF"));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the open dialog return a name that does not exist, so the loader checks for the
    // file itself.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Cancel and an accept with no selection both give an empty name, and every caller stops on an
    // empty name.
    if (platform::RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

InfoColumn ColumnKind(int column) {
    switch (column) {
        case TEprom::HexColumn:
            return InfoColumn::Hex;
        case TEprom::BinColumn:
            return InfoColumn::Bin;
        case TEprom::CharColumn:
            return InfoColumn::Char;
        // DigColumn and any other column are read as decimal. The address column never gets here,
        // because edits there are ignored first.
        default:
            return InfoColumn::Dig;
    }
}

}  // namespace

TEprom::TEprom(camera::TSonOfLumoCam &cam, QWidget *parent)
    : QDialog(parent), cam_(cam), model_(cam.InfoBytes) {
    setObjectName(QStringLiteral("Eprom"));
    setWindowTitle(QStringLiteral("Eprom"));
    setAccessibleName(QStringLiteral("Eprom"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("EEPROM"), this);
    group->setObjectName(QStringLiteral("EEPROMGroup"));
    group->setAccessibleName(QStringLiteral("EEPROM"));
    auto *groupLayout = new QVBoxLayout(group);
    MInfo = new QTableWidget(model_.RowCount(), 5, group);
    MInfo->setObjectName(QStringLiteral("MInfo"));
    MInfo->setAccessibleName(QStringLiteral("EEPROM"));
    MInfo->setHorizontalHeaderLabels({QStringLiteral("Addr"), QStringLiteral("Dig"),
                                      QStringLiteral("Hex"), QStringLiteral("Bin"),
                                      QStringLiteral("Char")});
    MInfo->verticalHeader()->hide();
    MInfo->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    groupLayout->addWidget(MInfo);
    layout->addWidget(group, 1);

    auto *buttons = new QHBoxLayout;
    ReadInfobut = button("ReadInfobut", QStringLiteral("Read EEPROM"), this);
    WriteInfo = button("WriteInfo", QStringLiteral("Write EEPROM"), this);
    BitBtn1 = button("BitBtn1", QStringLiteral("Load from File"), this);
    BitBtn2 = button("BitBtn2", QStringLiteral("Save to File"), this);
    OKBut = button("OKBut", QStringLiteral("OK"), this);
    for (auto *b : {ReadInfobut, WriteInfo, BitBtn1, BitBtn2, OKBut}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    WriteInfo->setEnabled(false);  // until something changes

    connect(ReadInfobut, &QPushButton::clicked, this, [this] { ReadInfobutClick(); });
    connect(WriteInfo, &QPushButton::clicked, this, [this] { WriteInfoClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(OKBut, &QPushButton::clicked, this, [this] { OKButClick(); });
    connect(MInfo, &QTableWidget::cellChanged, this,
            [this](int row, int column) { MInfoEdited(row, column); });
    showModel();
    resize(440, 520);
}

void TEprom::FormCreate() {
    // Taking the bytes as the head's own clears the unwritten flag, so a reopened editor does not
    // ask to write values the camera already holds.
    model_.TakeFromHead(cam_.InfoBytes);
    showModel();
    WriteInfo->setEnabled(false);
}

void TEprom::showRow(int address) {
    const InfoCellTexts texts = model_.Row(address);
    // Example: byte 65 shows "65", "41", "01000001" and "A" after its address.
    const QString cells[] = {QString::number(address), texts.dig, texts.hex, texts.bin, texts.chr};
    for (int column = 0; column < 5; ++column) {
        QTableWidgetItem *item = MInfo->item(address, column);
        // Items are created the first time a row is shown. The address item loses its editable
        // flag, so the operator cannot type over it.
        if (!item) {
            item = new QTableWidgetItem;
            if (column == AddrColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            MInfo->setItem(address, column, item);
        }
        item->setText(cells[column]);
    }
}

void TEprom::showModel() {
    // setText on an item raises cellChanged. Without filling_, each redrawn cell would be fed back
    // into Edit, which would mark the model unwritten and enable Write.
    filling_ = true;
    for (int a = 0; a < model_.RowCount(); ++a)
        showRow(a);
    filling_ = false;
}

void TEprom::MInfoEdited(int row, int column) {
    if (filling_ || column == AddrColumn)
        return;
    // The typed representation decides the byte; the others follow it, so
    // the grid never shows two values for one byte. A value no byte holds is
    // refused and the row shows the byte as it stands.
    const QString typed = MInfo->item(row, column)->text();
    const bool taken = model_.Edit(row, ColumnKind(column), typed);
    // The redraw is guarded as well, so redrawing the edited row does not re-enter this method.
    filling_ = true;
    showRow(row);
    filling_ = false;
    // Only an accepted edit enables Write; a refused value leaves the button as it was.
    if (taken)
        WriteInfo->setEnabled(true);
    else
        platform::ShowError(CellOutOfRange(typed), this);
}

bool TEprom::ReadInfobutClick() {
    platform::BusyCursor busy;
    ReadInfobut->setEnabled(false);
    // Read aside: a read that stops half way must not leave a mixture.
    std::vector<int> bytes = cam_.InfoBytes;
    // Only the copy is filled, so on failure InfoBytes, the model and the grid keep what they
    // held.
    const bool ok = cam_.Head().ReadInfoMemory(bytes);
    if (ok) {
        cam_.InfoBytes = bytes;
        model_.TakeFromHead(bytes);
        showModel();
        // After a full read the grid matches the head, so there is nothing to write.
        WriteInfo->setEnabled(false);
    }
    ReadInfobut->setEnabled(true);
    if (!ok)
        platform::ShowError(
            QStringLiteral("The EEPROM could not be read: the camera did not answer."), this);
    return ok;
}

bool TEprom::WriteInfoClick() {
    InfoWriteOutcome outcome;
    {
        platform::BusyCursor busy;
        WriteInfo->setEnabled(false);
        // The write stops at the first byte that fails. After a failure the head can hold new
        // bytes before that address and old ones after it, while the model keeps every edit.
        outcome = WriteAndVerifyInfoMemory(cam_.Head(), model_.Bytes());
        if (outcome.ok()) {
            // InfoBytes takes the model's bytes only after every byte was read back equal.
            cam_.InfoBytes = model_.Bytes();
            model_.TakeFromHead(cam_.InfoBytes);
            showModel();
        } else {
            WriteInfo->setEnabled(true);  // the edits are still to be written
        }
    }
    if (!outcome.ok())
        platform::ShowError(InfoWriteMessage(outcome), this);
    return outcome.ok();
}

void TEprom::BitBtn2Click() {
    // Yes writes first. No saves the unwritten values without writing them. Cancel does nothing.
    if (model_.Unwritten()) {
        const auto answer = platform::ConfirmCancel(UnwrittenQuestion(UnwrittenPurpose::Saving),
                                                    this, platform::MessageIcon::Warning);
        if (answer == platform::MessageAnswer::Cancel)
            return;
        if (answer == platform::MessageAnswer::Yes)
            WriteInfoClick();  // a failed write is reported; the file still gets the values
    }
    const QString name = ChooseCifFile(
        this, QStringLiteral("Save EEPROM data to File...."),
        {QStringLiteral("Camera Info File (*.CIF)"), QStringLiteral("Any File (*.*)")}, true);
    if (name.isEmpty())
        return;
    // The dialog's own overwrite question is turned off, so this is the only question asked.
    if (QFileInfo::exists(name) &&
        !platform::Confirm(name + QStringLiteral(" already exists! Overwrite?"), this,
                           platform::MessageIcon::Warning))
        return;
    QString error;
    // The saved bytes are the model's, whether or not they were written to the head.
    if (SaveCif(name, model_.Bytes(), error))
        platform::ShowInformation(QStringLiteral("EEPROM data saved successfully to ") + name,
                                  this);
    else
        platform::ShowError(QStringLiteral("Error Saving ") + name, this);
}

void TEprom::BitBtn1Click() {
    const QString name = ChooseCifFile(this, QStringLiteral("Load EEPROM data to File...."),
                                       {QStringLiteral("Camera Info File (*.CIF)")}, false);
    if (name.isEmpty())
        return;
    if (!QFileInfo::exists(name)) {
        platform::ShowError(name + QStringLiteral(" : file not found!"), this);
        return;
    }
    QString error;
    const auto bytes = LoadCif(name, error);
    if (!bytes) {
        platform::ShowError(name + QStringLiteral(" cannot be loaded. ") + error +
                                QStringLiteral(" The editor and the camera were left unchanged."),
                            this);
        return;
    }
    // Loaded bytes go into the model only and are marked unwritten. Write becomes available, and
    // OK or Save ask before the bytes could be lost. The camera's InfoBytes are not touched.
    model_.TakeUnwritten(*bytes);
    showModel();
    WriteInfo->setEnabled(true);
}

void TEprom::OKButClick() {
    if (model_.Unwritten()) {
        const auto answer =
            platform::ConfirmCancel(UnwrittenQuestion(UnwrittenPurpose::Closing), this);
        if (answer == platform::MessageAnswer::Cancel)
            return;
        // A write that failed keeps the editor open with the operator's values.
        if (answer == platform::MessageAnswer::Yes && !WriteInfoClick())
            return;
    }
    accept();
}

void TEprom::reject() {
    // Escape and the close box go through the same question as OK. Closing this way is refused
    // when the operator cancels or when a requested write fails.
    OKButClick();
}

}  // namespace cameraui
