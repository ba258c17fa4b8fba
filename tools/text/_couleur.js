// The platform's CSS colour parser, shared by the colour pages: a canvas keeps a fill style
// only when the browser accepts it, and gives back its normalised spelling.

const ctx = document.createElement('canvas').getContext('2d', { willReadFrequently: true });

// { r, g, b } (0 to 255) of a CSS colour, or null when the browser refuses it. The value is
// tried after black and after white: a refused value leaves the previous style in place both
// times, whereas every spelling of black (or white) changes one of the two. Alpha is ignored.
export function lireCouleur(texte) {
  ctx.fillStyle = '#000000';
  ctx.fillStyle = texte;
  const normal = ctx.fillStyle;
  ctx.fillStyle = '#ffffff';
  ctx.fillStyle = texte;
  if (normal === '#000000' && ctx.fillStyle === '#ffffff') return null;
  const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(normal);
  if (hex) return { r: parseInt(hex[1], 16), g: parseInt(hex[2], 16), b: parseInt(hex[3], 16) };
  const rgb = /^rgba?\((\d+), (\d+), (\d+)/.exec(normal);
  if (rgb) return { r: +rgb[1], g: +rgb[2], b: +rgb[3] };
  // Another serialisation (a wide-gamut colour space): one painted pixel, read in sRGB.
  ctx.canvas.width = 1;
  ctx.canvas.height = 1;
  ctx.clearRect(0, 0, 1, 1);
  ctx.fillStyle = normal;
  ctx.fillRect(0, 0, 1, 1);
  const [r, g, b] = ctx.getImageData(0, 0, 1, 1).data;
  return { r, g, b };
}
