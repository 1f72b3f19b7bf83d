unit LoneCR;
interface

uses  SysUtils;
implementationend.
