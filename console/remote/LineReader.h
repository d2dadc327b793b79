// Cuts the bytes a connection delivers into request lines, whatever pieces
// they arrive in. A line longer than the limit marks the reader overflowed:
// the connection cannot find the start of the next request again and is to
// be closed after one error reply.
#pragma once

#include <QByteArray>
#include <optional>

namespace remote {

class LineReader {
  public:
    explicit LineReader(int longestLine);

    // Takes received bytes. False once the reader has overflowed.
    bool Append(const QByteArray &bytes);
    // The next whole line without its "\n" (and a "\r" before it); blank
    // lines are passed over. None while no whole line is waiting.
    std::optional<QByteArray> NextLine();

    bool Overflowed() const { return overflowed_; }
    // Bytes held that are not yet a whole line.
    qsizetype Pending() const { return buffer_.size() - consumed_; }

  private:
    void checkPartial();

    int longest_;
    QByteArray buffer_;
    qsizetype consumed_ = 0;  // bytes of buffer_ already handed out
    qsizetype scanned_ = 0;   // bytes of buffer_ known to hold no newline beyond consumed_
    bool overflowed_ = false;
};

}  // namespace remote
