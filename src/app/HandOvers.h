#pragma once
// The hand-overs between windows that may not know each other. Dependencies
// run one way (shell <- projects, workers <- app): where a window must show or
// fill a window of a layer it may not include, it declares a hook, a static
// std::function member named for what it does (TfrmAvvio::workerEditor,
// TfrmCalendario::startDateField ...), calls it from its handler and does
// nothing while it is unset. connectHandOvers() sets every hook, reaching the
// windows through their globals when the hook runs, so it may be called before
// the windows exist. To add a hand-over: declare the hook on the calling window,
// set it in HandOvers.cpp.

namespace app {

void connectHandOvers();

} // namespace app
