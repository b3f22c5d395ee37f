/*
 * Holds the name and type of an export as plain values; a new object has an empty name and the
 * type Records until the setters change them.
 */
#pragma once
#include <string>

#include "component/rpe_types.h"

namespace component {

class TRpeExport {
 public:
  // Keeps the first 255 bytes.
  void SetFileName(const std::string& name) { fileName_ = name.substr(0, 255); }
  const std::string& FileName() const { return fileName_; }
  void SetFileType(TRpExportType type) { fileType_ = type; }
  TRpExportType FileType() const { return fileType_; }

 private:
  std::string fileName_;
  TRpExportType fileType_ = Records;
};

}  // namespace component
