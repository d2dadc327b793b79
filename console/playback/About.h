// The about window: version, build, credit line, logo, OK and the two web
// buttons; it also recognises the service access code.
#pragma once

#include <QDialog>

#include "ServiceCode.h"

class QLabel;

namespace playback {

class TAboutform : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutform(QWidget *parent = nullptr);
    void SetBuild(const QString &version);

    QLabel *VersionLabel = nullptr;
    QLabel *BuildLabel = nullptr;
    QLabel *CreditLabel = nullptr;

  protected:
    void keyPressEvent(QKeyEvent *e) override;

  private:
    ServiceCode code_;
};

}  // namespace playback
