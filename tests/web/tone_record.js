// Records every frequency the page gives an oscillator: AudioParam's value setter and its
// scheduling methods, for the parameters that start at an oscillator's 440 Hz.
function recordFrequencies() {
  window.frequenciesSet = [];
  const proto = AudioParam.prototype;
  const isPitch = (param) => param.defaultValue === 440;
  const value = Object.getOwnPropertyDescriptor(proto, 'value');
  Object.defineProperty(proto, 'value', {
    configurable: true,
    get() {
      return value.get.call(this);
    },
    set(v) {
      if (isPitch(this))
        window.frequenciesSet.push(v);
      value.set.call(this, v);
    },
  });
  for (const name of ['setValueAtTime', 'linearRampToValueAtTime', 'exponentialRampToValueAtTime',
                      'setTargetAtTime']) {
    const original = proto[name];
    proto[name] = function (v, ...rest) {
      if (isPitch(this))
        window.frequenciesSet.push(v);
      return original.call(this, v, ...rest);
    };
  }
}

// The frequencies set since the last call.
function takeFrequencies() {
  const taken = window.frequenciesSet;
  window.frequenciesSet = [];
  return taken;
}
