// The opened video of the selected camera-list row as the motion analysis
// sees it: its frames, marks and current frame, its frame rate (from the
// information file beside it, else the review's own), and its pictures,
// read by a reader of its own so tracking never moves the video shown.
#pragma once

#include "tracking/TrackController.h"

namespace saveout {

class VideoReviewController;

tracking::SelectedVideo VideoTrackSubject(VideoReviewController &review);

}  // namespace saveout
