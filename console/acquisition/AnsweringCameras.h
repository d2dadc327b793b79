// Which of the listed cameras take part in a View/Arm. Every head is checked
// first: it must answer, and one that answers again after a loss gets the
// console's settings in full. A camera whose head does not answer, or whose
// board is missing, is left out: it is never set live, never recorded, and
// its row keeps saying what is wrong.
//
// Leaving out a camera whose row is ticked takes the operator's consent:
// one question, naming every such camera, at the start of each road (a
// View/Arm press in idle, menu View or Arm, Auto Run). The answer holds for
// the arming that follows its view, the automatic re-arms and a view resumed
// after a settings change; a camera that fails anew on the way asks again.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace acquisition {

// The question before leaving out cameras, from each one's fault text.
QString LeftOutQuestion(const QStringList &faults);
// The message when no listed camera answers.
QString NoCameraAnswersText(const QStringList &faults);

class AnsweringCameras {
  public:
    explicit AnsweringCameras(window::MainWindowParts &form) : form_(form) {}

    // A new road: leaving out a ticked camera is asked again.
    void NewRoad() { agreed_.clear(); }

    // Checks the head of every listed camera and returns those that take
    // part, in list order. Nothing when the operator declined or no camera
    // answers (the message has been shown); then nothing has changed.
    std::optional<std::vector<camera::TSonOfLumoCam *>> Choose(
        const std::vector<camera::TSonOfLumoCam *> &listed);

    // Whether the camera takes part in what the last Choose started.
    bool TakesPart(const camera::TSonOfLumoCam *cam) const;

  private:
    bool ticked(const camera::TSonOfLumoCam &cam) const;
    bool agreed(int position) const;

    window::MainWindowParts &form_;
    std::vector<int> agreed_;  // positions the operator agreed to leave out
    std::vector<const camera::TSonOfLumoCam *> takingPart_;
};

}  // namespace acquisition
