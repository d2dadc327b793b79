/*
 * Builds the Save Out group at start-up: a new controller, three named buttons placed in the
 * SaveOutGB layout, and the connections that send each button and the memory-segment combo box to
 * the controller. The controller is the context object of every connection, so Qt drops them when
 * it is destroyed. The window's CopyFrame hook is also pointed at the controller, so other code
 * can run Copy Frame without the button.
 */
#include "SaveOutControls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>

#include "AutoDown.h"
#include "SaveOutController.h"
#include "platform/NamedButton.h"
#include "window/MainWindowParts.h"

namespace saveout {

SaveOutController *BuildSaveOutControls(window::MainWindowParts &form) {
    auto *controller = new SaveOutController(form);
    form.DownloadConvertBut =
        platform::NamedButton("DownloadConvertBut", QStringLiteral("Save As"));
    form.DownloadMCFF = platform::NamedButton("DownloadMCFF", QStringLiteral("Copy Frame"));
    form.AutoDownloadBut =
        platform::NamedButton("AutoDownloadBut", QStringLiteral("Auto Download"));
    form.AutoDownloadBut->setToolTip(QStringLiteral("Automatic Download Settings"));
    // Enabled once a recording exists to be saved.
    form.DownloadConvertBut->setEnabled(false);
    // Without a layout on the group, the buttons are still created and connected but are not
    // placed.
    if (QLayout *layout = form.SaveOutGB->layout()) {
        layout->addWidget(form.DownloadConvertBut);
        layout->addWidget(form.DownloadMCFF);
        layout->addWidget(form.AutoDownloadBut);
    }
    QObject::connect(form.DownloadConvertBut, &QPushButton::clicked, controller,
                     [controller] { controller->DownloadConvertBut1Click(); });
    QObject::connect(form.DownloadMCFF, &QPushButton::clicked, controller,
                     [controller] { controller->DownloadMCFF(); });
    QObject::connect(form.MemSegCB, &QComboBox::activated, controller,
                     [controller] { controller->MemSegCBChange(); });
    QObject::connect(form.AutoDownloadBut, &QPushButton::clicked, controller,
                     [&form] { OpenAutoDownloadSettings(form); });
    form.CopyFrame = [controller] { controller->DownloadMCFF(); };
    return controller;
}

}  // namespace saveout
