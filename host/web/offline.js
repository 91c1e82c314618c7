'use strict';
// The page as an installable web app that plays without a network: its
// service worker (service_worker.js) registered for the build offline.json
// names. Without a network the worker already installed keeps serving the
// page; opened from the disk there is none.

window.suiteOffline = async () => {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  let build;
  try {
    const response = await fetch('offline.json', { cache: 'no-store' });
    if (!response.ok) return;
    ({ build } = await response.json());
  } catch {
    return;  // offline: the installed worker serves the page
  }
  try {
    await navigator.serviceWorker.register(`service_worker.js?build=${encodeURIComponent(build)}`);
  } catch (error) {
    console.log(`The page cannot keep its files for playing offline: ${error}`);
  }
};
window.suiteOffline();
