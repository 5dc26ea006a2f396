// A shader node's full-node effect: bands along the node's width, their
// colour from uparams. The first texture coordinate runs up the height,
// the second falls along the width.
uniform vec4 uparams;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    float band = 0.5 + 0.5 * sin((1.0 - v_texCoord.y) * 18.0 + CC_Time.y * 2.0);
    gl_FragColor = vec4(uparams.rgb * band, 1.0) * v_fragmentColor.a;
}
