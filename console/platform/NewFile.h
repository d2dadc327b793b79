// A new file written through Qt's device interface (for picture writers,
// which may seek back to fill in a header), straight to the system in large
// blocks, keeping the system's error number of the first failure so that a
// failed save can name its cause.
#pragma once

#include <QIODevice>
#include <QString>
#include <vector>

namespace platform {

class NewFile : public QIODevice {
  public:
    explicit NewFile(QString path);
    ~NewFile() override;  // closes; a file not finished is removed

    // Creates the file new (OpenNewFile: never into or through what is
    // there): 0, or the system's error number.
    int Create();
    // Writes what is held back and closes the file: 0, or the system's error
    // number of the first failure (of a write or of the close). A file that
    // failed is removed.
    int Finish();

    const QString &path() const { return path_; }
    qint64 size() const override;

  protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

  private:
    bool flushHeld();

    QString path_;
    int fd_ = -1;
    int error_ = 0;
    std::vector<char> held_;  // bytes not yet written, for the file from heldAt_ on
    qint64 heldAt_ = 0;
    qint64 end_ = 0;  // the size of the file written so far
};

}  // namespace platform
