// 音: the inscribed angle heard. While a point or the handle is dragged (by the pointer or
// the keys) a soft tone sounds whose pitch follows the inscribed angle, with a short glide:
// it holds while P moves along its arc, changes when A or B moves, and jumps when P
// crosses to the other arc. It fades out shortly after the drag ends. Off until the
// learner presses 音, which is also the press the browser waits for before any sound.
'use strict';

window.InscribedTone = function (button) {
  let audio = null;
  let oscillator = null;
  let volume = null;
  let on = false;
  let fadeTimer = 0;
  // 90 degrees is 440 Hz, and each 90 degrees an octave: 0 to 180 degrees, 220 to 880 Hz.
  const pitch = (degrees) => 220 * Math.pow(2, degrees / 90);
  const glide = 0.03; // seconds
  const level = 0.12;
  // After the last step of keys, or a pointer's release, the tone lasts this long.
  const lasts = 350; // milliseconds

  function start() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context)
      return false;
    if (!audio) {
      audio = new Context();
      oscillator = audio.createOscillator();
      oscillator.type = 'sine';
      volume = audio.createGain();
      volume.gain.value = 0;
      oscillator.connect(volume);
      volume.connect(audio.destination);
      oscillator.start();
    }
    if (audio.state === 'suspended')
      audio.resume();
    return true;
  }

  function fade() {
    fadeTimer = 0;
    if (volume)
      volume.gain.setTargetAtTime(0, audio.currentTime, 0.08);
  }

  function show() {
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  button.addEventListener('click', () => {
    on = !on && start();
    if (!on && volume) {
      clearTimeout(fadeTimer);
      fade();
    }
    show();
  });
  show();
  // Shown with the window.
  document.addEventListener('inscribed-angle-started', () => {
    button.hidden = false;
  });

  return {
    // A step of the figure: the inscribed angle, and whether a pointer's drag goes on.
    moved(degrees, dragging) {
      if (!on)
        return;
      const now = audio.currentTime;
      oscillator.frequency.setTargetAtTime(pitch(degrees), now, glide);
      volume.gain.setTargetAtTime(level, now, 0.02);
      clearTimeout(fadeTimer);
      fadeTimer = dragging ? 0 : setTimeout(fade, lasts);
    },
  };
};
