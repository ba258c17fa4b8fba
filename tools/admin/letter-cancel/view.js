// Cancellation letter: the contract's kind words the subject and says where the notice is
// written; the effective date comes from the notice the user types (none is proposed), and
// the letter is rewritten at every keystroke, with its PDF and its text.
import { tr, root, LANGUE, nombre } from './_ui';
import {
  el, field, row, out, fill, text, area, dateInput, numInput, select, checkbox, countrySelect, section, val, numOf,
  todayISO, addressBlock, privacyNote, legalValuesNote, docPanel, liveRoot, engine,
} from './_adminui';

const T = tr('letter-cancel', {
  kind: 'Type de contrat',
  kind_abonnement: 'Abonnement', kind_telecom: 'Téléphone, internet, box', kind_assurance: 'Assurance',
  kind_energie: 'Électricité, gaz, eau', kind_banque: 'Banque', kind_bail: 'Bail de logement (locataire)',
  kind_prestation: 'Contrat de prestation', kind_autre: 'Autre contrat',
  subject_abonnement: 'Résiliation de mon abonnement',
  subject_telecom: 'Résiliation de mon contrat de services de communication',
  subject_assurance: 'Résiliation de mon contrat d’assurance',
  subject_energie: 'Résiliation de mon contrat de fourniture',
  subject_banque: 'Clôture de mon compte et résiliation des services associés',
  subject_bail: 'Congé du logement que j’occupe',
  subject_prestation: 'Résiliation de notre contrat de prestation',
  subject_autre: 'Résiliation de mon contrat',
  where: 'Le préavis figure en général dans vos conditions générales ou particulières, à la rubrique « durée et résiliation ».',
  whereBail: 'Le préavis du congé figure dans votre bail ; il peut dépendre de la ville et de votre situation.',
  sender: 'Vous (expéditeur)', senderName: 'Nom et prénom', senderAddress: 'Adresse', senderContact: 'Téléphone ou e-mail',
  recipient: 'Destinataire', company: 'Société', service: 'Service (facultatif)', recipientAddress: 'Adresse du destinataire',
  contract: 'Contrat', number: 'Numéro de contrat ou de client', since: 'Date de souscription', city: 'Ville d’envoi',
  sendDate: 'Date d’envoi', notice: 'Préavis prévu au contrat', unit: 'Unité du préavis',
  unit_none: 'Aucun préavis — effet immédiat', unit_days: 'jours calendaires', unit_working: 'jours ouvrés (lundi à vendredi)',
  unit_weeks: 'semaines', unit_months: 'mois',
  word_days: 'jours', word_working: 'jours ouvrés', word_weeks: 'semaines', word_months: 'mois',
  askConfirm: 'Demander une confirmation écrite', askDebits: 'Demander l’arrêt des prélèvements',
  askRefund: 'Demander le remboursement des sommes prélevées après la date d’effet', equipment: 'Annoncer la restitution du matériel',
  registered: 'Lettre recommandée avec accusé de réception', reason: 'Motif (facultatif)', country: 'Pays',
  effect: 'Date d’effet : {date}.', immediate: 'Résiliation demandée avec effet immédiat.',
  inDays: 'Soit dans {days} jours à compter d’aujourd’hui.', passed: 'Cette date est déjà passée depuis {days} jours.',
  clamped: 'Le quantième de départ n’existe pas dans le mois d’arrivée : la date a été ramenée au dernier jour de ce mois. Vérifiez que cette convention correspond à votre contrat.',
  noSendDate: 'Indiquez la date à laquelle vous envoyez la lettre.',
  noNotice: 'Saisissez le préavis prévu par votre contrat. Sans lui, la date d’effet ne peut pas être calculée et nous ne la devinons pas.',
  ruleMonths: 'Report de quantième à quantième : le {a} du mois de départ donne le {b} du mois d’arrivée.',
  ruleMonthsClamped: 'Report de quantième à quantième : le {a} du mois de départ donne le {b} du mois d’arrivée, ramené au dernier jour du mois car le {a} n’existe pas dans ce mois.',
  ruleWeeks: '{n} semaine(s) = {days} jours calendaires, le jour de départ n’étant pas compté.',
  ruleDays: '{n} jour(s) calendaire(s) ajoutés, le jour de départ n’étant pas compté.',
  ruleWorking: '{n} jour(s) ouvré(s), du lundi au vendredi, ajoutés au jour de départ. Les jours fériés ne sont pas déduits : ils dépendent du pays et de l’année.',
  ruleWorkingHolidays: '{n} jour(s) ouvré(s), du lundi au vendredi, ajoutés au jour de départ ; jours fériés nationaux sautés : {holidays}.',
  missing: 'Il manque encore :', missNumber: '— le numéro de contrat', missAddress: '— l’adresse du destinataire',
  missCity: '— la ville d’envoi', missContact: '— votre téléphone ou e-mail',
  complete: 'La lettre est complète. Conservez la preuve d’envoi et une copie du courrier.',
  empty: 'Indiquez votre nom, le destinataire et la date d’envoi : la lettre apparaît ici.',
  heading: 'La lettre', title: 'Résiliation {ref}',
  place: '{city}, le {date}', dearSir: 'Madame, Monsieur,', subjectLine: 'Objet : {subject}', subjectRef: ' — référence {ref}',
  body: 'Par la présente, je vous informe de ma décision de mettre fin au contrat référencé ci-dessus{since}{number}.',
  bodySince: ', souscrit le {date}', bodyNumber: ', portant le numéro {number}',
  bodyImmediate: 'Je vous demande de prendre en compte cette résiliation dès réception du présent courrier.',
  bodyNotice: 'Compte tenu du préavis de {amount} {unit} prévu au contrat, cette résiliation prendra effet le {date}.',
  bodyMissing: '[À COMPLÉTER : indiquez la durée du préavis prévue à votre contrat pour que la date d’effet soit calculée et inscrite ici. N’envoyez pas ce courrier sans cette information.]',
  asks: 'Je vous prie de bien vouloir {asks}.', askConfirmText: 'me confirmer par écrit la prise en compte de cette résiliation et sa date d’effet',
  askDebitsText: 'mettre fin à tout prélèvement à compter de cette date',
  askRefundText: 'me rembourser toute somme prélevée au titre d’une période postérieure à la date d’effet',
  equipmentText: 'Je tiens à votre disposition le matériel qui m’a été confié et vous remercie de m’indiquer les modalités de sa restitution.',
  attached: 'Vous trouverez ci-joint, le cas échéant, les pièces justificatives utiles au traitement de ma demande.',
  closing: 'Je vous prie d’agréer, Madame, Monsieur, l’expression de mes salutations distinguées.',
  signature: 'Signature :', reference: 'réf. {ref}',
});

const KINDS = ['abonnement', 'telecom', 'assurance', 'energie', 'banque', 'bail', 'prestation', 'autre'];
const UNITS = ['none', 'days', 'working', 'weeks', 'months'];
const ENGINE_UNIT = { none: 'none', days: 'days', working: 'working', weeks: 'weeks', months: 'months' };

export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await engine();
  const form = el('div', { class: 'admin-form' });
  const f = {
    kind: select(KINDS.map((k) => [k, T(`kind_${k}`)]), 'abonnement'),
    country: countrySelect('ma'),
    name: text(), address: area(), contact: text(),
    company: text(), service: text(), raddress: area(),
    number: text(), since: dateInput(), city: text(), sendDate: dateInput(todayISO()),
    notice: numInput(''), unit: select(UNITS.map((u) => [u, T(`unit_${u}`)]), 'months'),
    confirm: checkbox(T('askConfirm'), true), debits: checkbox(T('askDebits'), true), refund: checkbox(T('askRefund'), false),
    equipment: checkbox(T('equipment'), false), registered: checkbox(T('registered'), true), reason: area(),
  };
  const hint = el('p', { class: 'hint notice-hint' });
  const effect = el('div', { class: 'admin-result' });
  const checklist = el('div', { class: 'admin-checklist' });
  form.append(
    privacyNote(), legalValuesNote(),
    row([field(T('kind'), f.kind), field(T('country'), f.country)]),
    section(T('sender')), field(T('senderName'), f.name), field(T('senderAddress'), f.address), field(T('senderContact'), f.contact),
    section(T('recipient')), row([field(T('company'), f.company), field(T('service'), f.service)]), field(T('recipientAddress'), f.raddress),
    section(T('contract')), row([field(T('number'), f.number), field(T('since'), f.since)]),
    row([field(T('city'), f.city), field(T('sendDate'), f.sendDate)]),
    row([field(T('notice'), f.notice), field(T('unit'), f.unit)]), hint,
    f.confirm.node, f.debits.node, f.refund.node, f.equipment.node, f.registered.node,
    field(T('reason'), f.reason), effect, checklist,
  );

  // The dates as a document writes them (day, month name, year; "1er" for a first).
  const plain = (iso) => moteur.appeler('admin.dates', { dates: [iso], locale: 'fr-FR' }).valeur.dates[0]?.simple ?? iso;
  const longDate = (iso) => {
    const [y, m, d] = iso.split('-').map(Number);
    return new Intl.DateTimeFormat(LANGUE, { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' }).format(new Date(y, m - 1, d, 12));
  };
  const effet = () => {
    const n = numOf(f.notice);
    return moteur.appeler('letter-cancel', { envoi: val(f.sendDate), preavis: n, unite: ENGINE_UNIT[f.unit.value],
      pays: f.country.value, aujourdhui: todayISO() }).valeur;
  };
  const rule = (r) => {
    if (r.immediat) return '';
    if (r.unite === 'months') return fill(T(r.ramene ? 'ruleMonthsClamped' : 'ruleMonths'), { a: r.jourDepart, b: r.jourArrivee });
    if (r.unite === 'weeks') return fill(T('ruleWeeks'), { n: r.n, days: 7 * r.n });
    if (r.unite === 'working') return fill(T(r.feriesConnus ? 'ruleWorkingHolidays' : 'ruleWorking'), { n: r.n, holidays: r.feriesSautes });
    return fill(T('ruleDays'), { n: r.n });
  };

  const build = () => {
    const name = val(f.name);
    const company = val(f.company);
    if (!name || !company || !val(f.sendDate)) return null;
    const r = effet();
    if (r.etat === 'envoiManquant') return null;
    const kind = f.kind.value;
    const ref = val(f.number);
    const recipient = [company, val(f.service), addressBlock(f.raddress.value)].filter(Boolean).join('\n');
    const sender = [name, addressBlock(f.address.value), val(f.contact)].filter(Boolean).join('\n');
    const body = fill(T('body'), {
      since: val(f.since) ? fill(T('bodySince'), { date: plain(val(f.since)) }) : '',
      number: ref ? fill(T('bodyNumber'), { number: ref }) : '',
    });
    let term;
    if (r.etat !== 'ok') term = { k: 'p', t: T('bodyMissing'), bold: true };
    else if (r.immediat) term = { k: 'p', t: T('bodyImmediate') };
    else term = { k: 'p', t: fill(T('bodyNotice'), { amount: r.n, unit: T(`word_${f.unit.value}`), date: plain(r.dateEffet) }) };
    const asks = [f.confirm.on && T('askConfirmText'), f.debits.on && T('askDebitsText'), f.refund.on && T('askRefundText')].filter(Boolean);
    return [
      { k: 'pre', t: sender, after: 12 },
      { k: 'pre', t: recipient, align: 'right', after: 14 },
      { k: 'right', t: fill(T('place'), { city: val(f.city) || '…', date: plain(val(f.sendDate)) }) },
      f.registered.on ? { k: 'p', t: T('registered'), bold: true } : null,
      { k: 'p', t: fill(T('subjectLine'), { subject: T(`subject_${kind}`) }) + (ref ? fill(T('subjectRef'), { ref }) : ''), bold: true },
      { k: 'p', t: T('dearSir') },
      { k: 'p', t: body },
      term,
      val(f.reason) ? { k: 'p', t: val(f.reason) } : null,
      asks.length ? { k: 'p', t: fill(T('asks'), { asks: asks.join(', ') }) } : null,
      f.equipment.on ? { k: 'p', t: T('equipmentText') } : null,
      { k: 'p', t: T('attached') },
      { k: 'p', t: T('closing'), after: 26 },
      { k: 'pre', t: `${name}\n\n\n${T('signature')}` },
    ];
  };

  const panel = docPanel({
    build,
    heading: T('heading'),
    empty: T('empty'),
    title: () => fill(T('title'), { ref: val(f.number) }).trim(),
    footer: () => [val(f.name), val(f.number) ? fill(T('reference'), { ref: val(f.number) }) : ''].filter(Boolean).join(' — '),
    file: () => ['lettre-resiliation', val(f.company), val(f.sendDate)],
  }, moteur);

  const update = () => {
    hint.textContent = f.kind.value === 'bail' ? T('whereBail') : T('where');
    const r = effet();
    const lines = [];
    if (r.etat === 'envoiManquant') lines.push(T('noSendDate'));
    else if (r.etat === 'preavisManquant') lines.push(T('noNotice'));
    else {
      lines.push(r.immediat ? T('immediate') : fill(T('effect'), { date: longDate(r.dateEffet) }));
      if (!r.immediat) lines.push(rule(r));
      lines.push(r.joursRestants >= 0 ? fill(T('inDays'), { days: nombre(r.joursRestants) }) : fill(T('passed'), { days: nombre(-r.joursRestants) }));
      if (r.ramene) lines.push(T('clamped'));
    }
    effect.replaceChildren(...lines.map((l, i) => el('p', { class: i === 0 ? 'effect-date' : r.ramene && l === T('clamped') ? 'warn clamped' : '', text: l })));
    const miss = [!val(f.number) && T('missNumber'), !addressBlock(f.raddress.value) && T('missAddress'), !val(f.city) && T('missCity'),
      !val(f.contact) && T('missContact')].filter(Boolean);
    checklist.replaceChildren(...(miss.length ? [el('p', { text: T('missing') }), out(miss.join('\n'))] : [el('p', { class: 'success', text: T('complete') })]));
    panel.refresh();
  };
  liveRoot(form, update);
  box.append(form, panel.node);
  update();
  return { update };
}
