// Host/vcl/Forms.h comes in through -include, named nowhere here.
int Forced() { return 2; }
