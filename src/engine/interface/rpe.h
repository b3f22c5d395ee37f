/* The print engine's C interface.
 *
 * Jobs are 16-bit numbers (0 is "no job"; engine-wide failures, such as a
 * report file that cannot be opened, are left on job 0). Every call reports
 * success by its result (nonzero = success) unless its comment says otherwise;
 * a failed call leaves an error code and text on its job for RpeGetErrorCode
 * and RpeGetErrorText. Texts leave the engine through handles that
 * RpeGetHandleString copies out and releases.
 *
 * Entry points are meant to be looked up by name at run time; a caller takes
 * each one's type from its declaration here (decltype(&RpeOpenEngine)).
 */
#ifndef RPE_H
#define RPE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RPE_API __attribute__((visibility("default")))

typedef int RpeBool;
typedef int16_t RpeJob;
typedef void* RpeTextHandle;
typedef uint64_t RpeWindowId; /* opaque; 0 = no window */

/* ---- error codes with a fixed meaning ---------------------------------- */
#define RPE_ERR_NOT_ENOUGH_MEMORY 500
#define RPE_ERR_BAD_JOB 501
#define RPE_ERR_NO_PRINTER 502
#define RPE_ERR_BAD_REPORT_FILE 503
#define RPE_ERR_BAD_ARGUMENT 504
#define RPE_ERR_NOTHING_TO_PRINT 505 /* passed over by callers at start */
#define RPE_ERR_DATABASE 506
#define RPE_ERR_LOGON 507
#define RPE_ERR_BAD_FORMULA 508
#define RPE_ERR_BAD_PARAMETER 509
#define RPE_ERR_EXPORT 510
#define RPE_ERR_NO_DISPLAY 511
#define RPE_ERR_BAD_EXPORT_DLL 512
#define RPE_ERR_PRINT_FAILED 513
#define RPE_ERR_JOB_BUSY 524 /* passed over by callers at start */
#define RPE_ERR_CANCELLED 545 /* the user cancelled; passed over at start */

/* ---- engine ------------------------------------------------------------ */
#define RPE_GV_DLL 0
#define RPE_GV_ENGINE 1

RPE_API RpeBool RpeOpenEngine(void);
RPE_API void RpeCloseEngine(void);
/* major version in the high byte, minor in the low byte */
RPE_API int16_t RpeGetVersion(int16_t which);

/* ---- jobs and errors --------------------------------------------------- */
RPE_API RpeJob RpeOpenPrintJob(const char* reportFilePath); /* 0 on failure */
RPE_API RpeBool RpeClosePrintJob(RpeJob job);
RPE_API int16_t RpeGetErrorCode(RpeJob job);
RPE_API RpeBool RpeGetErrorText(RpeJob job, RpeTextHandle* text, int16_t* length);
/* length counts the terminating zero byte */
/* copies at most length - 1 bytes and a zero byte, and releases the handle */
RPE_API RpeBool RpeGetHandleString(RpeTextHandle text, char* buffer, int16_t length);

/* ---- sections and subreports ------------------------------------------- */
typedef struct RpeSubreportInfo {
  uint16_t structSize;
  char name[128];
  int16_t nLinks;
} RpeSubreportInfo;

RPE_API int16_t RpeGetNSections(RpeJob job); /* -1 on failure */
RPE_API int16_t RpeGetNSubreportsInSection(RpeJob job, int16_t sectionN);
/* 0 on failure */
RPE_API uint32_t RpeGetNthSubreportInSection(RpeJob job, int16_t sectionN, int16_t subreportN);
RPE_API RpeBool RpeGetSubreportInfo(RpeJob job, uint32_t subreportHandle, RpeSubreportInfo* info);
/* the subreport's own job; 0 on failure */
RPE_API RpeJob RpeOpenSubreport(RpeJob parentJob, const char* subreportName);

/* ---- saved data, log-on, selection -------------------------------------- */
typedef struct RpeLogOnInfo {
  uint16_t structSize;
  char ServerName[128];
  char DatabaseName[128];
  char UserID[128];
  char Password[128];
} RpeLogOnInfo;

/* for a main report, its subreports' saved data is discarded too */
RPE_API RpeBool RpeDiscardSavedData(RpeJob job);
RPE_API int16_t RpeGetNTables(RpeJob job); /* -1 on failure */
/* A report's tables share its one data source, so the log-on of any table
 * is that of the data source; empty fields keep the report's stored values.
 * With propagation it also serves the subreports whose jobs got none. */
RPE_API RpeBool RpeSetNthTableLogOnInfo(RpeJob job, int16_t tableN, const RpeLogOnInfo* logOn,
                                        RpeBool propagateAcrossTables);
RPE_API RpeBool RpeGetSelectionFormula(RpeJob job, RpeTextHandle* text, int16_t* length);
RPE_API RpeBool RpeSetSelectionFormula(RpeJob job, const char* formula);
RPE_API RpeBool RpeCheckSelectionFormula(RpeJob job);

/* ---- parameter fields --------------------------------------------------- */
#define RPE_PF_NUMBER 0
#define RPE_PF_CURRENCY 1
#define RPE_PF_BOOLEAN 2
#define RPE_PF_DATE 3
#define RPE_PF_STRING 4
#define RPE_PF_DATETIME 5
#define RPE_PF_TIME 6

/* a value as the caller sees it */
typedef struct RpeValueInfo {
  uint16_t structSize;
  int16_t valueType; /* RPE_PF_* */
  double number;     /* number, currency */
  RpeBool boolean;
  int16_t year, month, day; /* date, date-time; -4713, 1, 1 is the empty date */
  int16_t hour, minute, second;
  char text[256]; /* string */
} RpeValueInfo;

/* a value as a field record stores it: the engine's own encoding */
#define RPE_PF_VALUE_BYTES 256

typedef struct RpeParameterFieldInfo {
  uint16_t structSize;
  int16_t valueType; /* RPE_PF_* */
  RpeBool defaultValueSet;
  RpeBool currentValueSet;
  char name[256];
  char prompt[256];
  char reportName[128]; /* empty for the main report */
  unsigned char defaultValue[RPE_PF_VALUE_BYTES];
  unsigned char currentValue[RPE_PF_VALUE_BYTES];
} RpeParameterFieldInfo;

RPE_API int16_t RpeGetNParameterFields(RpeJob job); /* -1 on failure */
RPE_API RpeBool RpeGetNthParameterField(RpeJob job, int16_t n, RpeParameterFieldInfo* field);
RPE_API RpeBool RpeSetNthParameterField(RpeJob job, int16_t n, const RpeParameterFieldInfo* field);
/* errors of the two conversions are left on job 0; a date or time outside
 * the calendar or before year 1 is refused, but -4713, 1, 1 is the empty date */
RPE_API RpeBool RpeConvertPFInfoToVInfo(const unsigned char* value, int16_t valueType,
                                        RpeValueInfo* valueInfo);
RPE_API RpeBool RpeConvertVInfoToPFInfo(const RpeValueInfo* valueInfo, int16_t* valueType,
                                        unsigned char* value);
/* The engine never prompts: a field without a current value runs with the
 * first of its list of current values, else with its default value. */
RPE_API RpeBool RpeGetAllowPromptDialog(RpeJob job);
RPE_API RpeBool RpeSetAllowPromptDialog(RpeJob job, RpeBool allow);

/* lists of default and current values (major version 7) */
RPE_API int16_t RpeGetNParameterDefaultValues(RpeJob job, const char* name, const char* reportName);
RPE_API RpeBool RpeGetNthParameterDefaultValue(RpeJob job, const char* name, const char* reportName,
                                               int16_t index, RpeValueInfo* value);
RPE_API RpeBool RpeAddParameterDefaultValue(RpeJob job, const char* name, const char* reportName,
                                            const RpeValueInfo* value);
RPE_API RpeBool RpeDeleteNthParameterDefaultValue(RpeJob job, const char* name,
                                                  const char* reportName, int16_t index);
RPE_API int16_t RpeGetNParameterCurrentValues(RpeJob job, const char* name, const char* reportName);
RPE_API RpeBool RpeGetNthParameterCurrentValue(RpeJob job, const char* name, const char* reportName,
                                               int16_t index, RpeValueInfo* value);
RPE_API RpeBool RpeAddParameterCurrentValue(RpeJob job, const char* name, const char* reportName,
                                            const RpeValueInfo* value);
RPE_API RpeBool RpeClearParameterCurrentValuesAndRanges(RpeJob job, const char* name,
                                                        const char* reportName);

/* ---- output -------------------------------------------------------------- */
typedef struct RpePrintOptions {
  uint16_t structSize;
  uint16_t startPageN; /* 0 = from the first page */
  uint16_t stopPageN;  /* 0 = to the last page */
  uint16_t nReportCopies;
  uint16_t collation; /* 0 uncollated, 1 collated, 2 default */
  char outputFileName[512];
} RpePrintOptions;

typedef struct RpeWindowOptions {
  uint16_t structSize;
  RpeBool hasGroupTree;
  RpeBool canDrillDown;
  RpeBool hasNavigationControls;
  RpeBool hasCancelButton;
  RpeBool hasPrintButton;
  RpeBool hasExportButton;
  RpeBool hasZoomControl;
  RpeBool hasCloseButton;
  RpeBool hasProgressControls;
  RpeBool hasSearchButton;
  RpeBool hasPrintSetupButton;
  RpeBool hasRefreshButton;
} RpeWindowOptions;

#define RPE_CURSOR_DEFAULT 0
typedef struct RpeTrackCursorInfo {
  uint16_t structSize;
  int16_t groupAreaCursor;
  int16_t groupAreaFieldCursor;
  int16_t detailAreaCursor;
  int16_t detailAreaFieldCursor;
  int16_t graphCursor;
} RpeTrackCursorInfo;

/* window position and size meaning "the desktop's default" */
#define RPE_DEFAULT_POSITION ((int32_t)0x80000000)
/* window style bits */
#define RPE_WS_VISIBLE 0x10000000u
#define RPE_WS_MAXIMIZE 0x01000000u
#define RPE_WS_OVERLAPPEDWINDOW 0x00CF0000u

RPE_API RpeBool RpeGetPrintOptions(RpeJob job, RpePrintOptions* options);
RPE_API RpeBool RpeSetPrintOptions(RpeJob job, const RpePrintOptions* options);
RPE_API RpeBool RpeEnableProgressDialog(RpeJob job, RpeBool enable);
RPE_API RpeBool RpeShowPrintControls(RpeJob job, RpeBool show);
RPE_API RpeBool RpeSetWindowOptions(RpeJob job, const RpeWindowOptions* options);
RPE_API RpeBool RpeGetTrackCursorInfo(RpeJob job, RpeTrackCursorInfo* info);
RPE_API RpeBool RpeSetTrackCursorInfo(RpeJob job, const RpeTrackCursorInfo* info);
RPE_API RpeBool RpeOutputToWindow(RpeJob job, const char* title, int32_t left, int32_t top,
                                  int32_t width, int32_t height, uint32_t style,
                                  RpeWindowId parent);
RPE_API RpeBool RpeOutputToPrinter(RpeJob job, int16_t copies);

/* export: a format library and a destination library, by name */
#define RPE_HTML_FORMAT_DLL "rpehtml.dll"
#define RPE_HTML32_EXTENDED 1
#define RPE_DISK_DESTINATION_DLL "rpedisk.dll"
#define RPE_TO_DISK_FILE 0

typedef struct RpeHtmlOptions {
  uint16_t structSize;
  char fileName[256];
} RpeHtmlOptions;

typedef struct RpeDiskOptions {
  uint16_t structSize;
  char fileName[256];
} RpeDiskOptions;

typedef struct RpeExportOptions {
  uint16_t structSize;
  char formatDLLName[64];
  uint32_t formatType;
  void* formatOptions; /* RpeHtmlOptions for the HTML format */
  char destinationDLLName[64];
  uint32_t destinationType;
  void* destinationOptions; /* RpeDiskOptions for a disk file */
} RpeExportOptions;

RPE_API RpeBool RpeExportTo(RpeJob job, const RpeExportOptions* options);

/* runs the job; with waitUntilDone the output is complete on return (for a
 * preview window: the window is open) */
RPE_API RpeBool RpeStartPrintJob(RpeJob job, RpeBool waitUntilDone);

RPE_API RpeWindowId RpeGetWindowHandle(RpeJob job); /* 0: no window */
RPE_API RpeBool RpeZoomPreviewWindow(RpeJob job, int16_t level);

/* ---- events --------------------------------------------------------------- */
#define RPE_CLOSE_PRINT_WINDOW_EVENT 1
#define RPE_ACTIVATE_PRINT_WINDOW_EVENT 2
#define RPE_DEACTIVATE_PRINT_WINDOW_EVENT 3

typedef struct RpeEnableEventInfo {
  uint16_t structSize;
  RpeBool startStopEvent;
  RpeBool readingRecordEvent;
  RpeBool printWindowButtonEvent;
  RpeBool drillEvent;
  RpeBool closePrintWindowEvent;
  RpeBool activatePrintWindowEvent; /* activation and deactivation */
  RpeBool fieldMappingEvent;
  RpeBool mouseClickEvent;
} RpeEnableEventInfo;

typedef struct RpeGeneralPrintWindowEventInfo {
  uint16_t structSize;
  RpeJob job;
  RpeWindowId windowHandle;
} RpeGeneralPrintWindowEventInfo;

/* called on the GUI thread from the event loop; for the close event a false
 * answer keeps the window open */
typedef RpeBool (*RpeEventCallback)(int16_t eventId, void* eventInfo, void* userData);

RPE_API RpeBool RpeEnableEvent(RpeJob job, const RpeEnableEventInfo* info);
RPE_API RpeBool RpeSetEventCallback(RpeJob job, RpeEventCallback callback, void* userData);

#ifdef __cplusplus
}
#endif

#endif
