// Programs run by node read the machine's environment (data folders, test settings) as a
// desktop program would.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
