// The simulation's end of the control socket: a thread that answers the
// requests of lumopci-ctl (status, trigger, unplug, replug).
#pragma once

#include <string>
#include <thread>

namespace lumopci {

class Simulation;

class ControlServer {
  public:
    ControlServer(Simulation &sim, std::string path);
    ~ControlServer();
    ControlServer(const ControlServer &) = delete;
    ControlServer &operator=(const ControlServer &) = delete;

    // Reply to one request line (also used directly by tests).
    static std::string handle(Simulation &sim, const std::string &request);

  private:
    bool listen();
    void serve();
    void answer(int client);

    Simulation &sim_;
    std::string path_;
    int listenFd_ = -1;
    unsigned long socketInode_ = 0;  // to remove only our own socket file
    int wakeFds_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace lumopci
