// Home page module of the first build: shows that scripts run under the page policy.
const etat = document.getElementById('etat');
if (etat) etat.textContent = 'Prêt, hors ligne';
document.documentElement.dataset.scriptModule = 'ok';
