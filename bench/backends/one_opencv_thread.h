#pragma once

#include <opencv2/core/utility.hpp>

namespace tracking_bench {

// OpenCV's own worker threads are off while measuring, for both ways: on a shared machine their
// spinning times the load of other processes, and per frame the figures are then one core's work.
class OneOpenCvThread {
 public:
  OneOpenCvThread() : before_(cv::getNumThreads()) { cv::setNumThreads(1); }
  ~OneOpenCvThread() { cv::setNumThreads(before_); }
  OneOpenCvThread(const OneOpenCvThread&) = delete;
  OneOpenCvThread& operator=(const OneOpenCvThread&) = delete;

 private:
  int before_;
};

}  // namespace tracking_bench
