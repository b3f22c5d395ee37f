/*
 * Ties each engine function's name to its type at compile time, so that the engine can be loaded
 * at run time and still be called with checked arguments. Each constant in entry holds only a
 * name; EngineLibrary::Get and Find deduce the function type from it and cast the looked-up symbol
 * to that type.
 */
#pragma once
// The engine's entry points, each with the name it is looked up by and the
// type rpe.h declares for it. The macro writes the name once for both, so a
// name and its type cannot drift apart.
#include "rpe.h"

namespace component {
namespace detail {

// Fn is used by no member: it exists so that Get and Find can deduce the pointer type to return.
template <class Fn>
struct EntryPoint {
  // Points to a string literal made by the macro, so it stays valid for the whole run and nobody
  // frees it.
  const char* name;
};

}  // namespace detail

// The :: picks the global function from rpe.h, not the constant of the same name being declared.
// decltype does not evaluate its operand, so no link to the engine arises. For RpeCloseEngine the
// constant holds "RpeCloseEngine".
#define COMPONENT_ENTRY_POINT(fn) inline constexpr detail::EntryPoint<decltype(&::fn)> fn{#fn}

namespace entry {
// A name that rpe.h does not declare fails to compile; one that the loaded library lacks shows
// only at its first use.
COMPONENT_ENTRY_POINT(RpeAddParameterCurrentValue);
COMPONENT_ENTRY_POINT(RpeAddParameterDefaultValue);
COMPONENT_ENTRY_POINT(RpeCheckSelectionFormula);
COMPONENT_ENTRY_POINT(RpeClearParameterCurrentValuesAndRanges);
COMPONENT_ENTRY_POINT(RpeCloseEngine);
COMPONENT_ENTRY_POINT(RpeClosePrintJob);
COMPONENT_ENTRY_POINT(RpeConvertPFInfoToVInfo);
COMPONENT_ENTRY_POINT(RpeConvertVInfoToPFInfo);
COMPONENT_ENTRY_POINT(RpeDeleteNthParameterDefaultValue);
COMPONENT_ENTRY_POINT(RpeDiscardSavedData);
COMPONENT_ENTRY_POINT(RpeEnableEvent);
COMPONENT_ENTRY_POINT(RpeEnableProgressDialog);
COMPONENT_ENTRY_POINT(RpeExportTo);
COMPONENT_ENTRY_POINT(RpeGetAllowPromptDialog);
COMPONENT_ENTRY_POINT(RpeGetErrorCode);
COMPONENT_ENTRY_POINT(RpeGetErrorText);
COMPONENT_ENTRY_POINT(RpeGetHandleString);
COMPONENT_ENTRY_POINT(RpeGetNParameterCurrentValues);
COMPONENT_ENTRY_POINT(RpeGetNParameterDefaultValues);
COMPONENT_ENTRY_POINT(RpeGetNParameterFields);
COMPONENT_ENTRY_POINT(RpeGetNSections);
COMPONENT_ENTRY_POINT(RpeGetNSubreportsInSection);
COMPONENT_ENTRY_POINT(RpeGetNTables);
COMPONENT_ENTRY_POINT(RpeGetNthParameterCurrentValue);
COMPONENT_ENTRY_POINT(RpeGetNthParameterDefaultValue);
COMPONENT_ENTRY_POINT(RpeGetNthParameterField);
COMPONENT_ENTRY_POINT(RpeGetNthSubreportInSection);
COMPONENT_ENTRY_POINT(RpeGetPrintOptions);
COMPONENT_ENTRY_POINT(RpeGetSelectionFormula);
COMPONENT_ENTRY_POINT(RpeGetSubreportInfo);
COMPONENT_ENTRY_POINT(RpeGetTrackCursorInfo);
COMPONENT_ENTRY_POINT(RpeGetVersion);
COMPONENT_ENTRY_POINT(RpeGetWindowHandle);
COMPONENT_ENTRY_POINT(RpeOpenEngine);
COMPONENT_ENTRY_POINT(RpeOpenPrintJob);
COMPONENT_ENTRY_POINT(RpeOpenSubreport);
COMPONENT_ENTRY_POINT(RpeOutputToPrinter);
COMPONENT_ENTRY_POINT(RpeOutputToWindow);
COMPONENT_ENTRY_POINT(RpeSetAllowPromptDialog);
COMPONENT_ENTRY_POINT(RpeSetEventCallback);
COMPONENT_ENTRY_POINT(RpeSetNthParameterField);
COMPONENT_ENTRY_POINT(RpeSetNthTableLogOnInfo);
COMPONENT_ENTRY_POINT(RpeSetPrintOptions);
COMPONENT_ENTRY_POINT(RpeSetSelectionFormula);
COMPONENT_ENTRY_POINT(RpeSetWindowOptions);
COMPONENT_ENTRY_POINT(RpeShowPrintControls);
COMPONENT_ENTRY_POINT(RpeStartPrintJob);
COMPONENT_ENTRY_POINT(RpeZoomPreviewWindow);
}  // namespace entry

#undef COMPONENT_ENTRY_POINT

}  // namespace component
