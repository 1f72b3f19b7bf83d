unit LayoutDirectivesLevelWithIf;

interface

uses
  SysUtils,
  Classes;

{$IFDEF HAS_SIGNAL}
var
  OldSigInt: Pointer;
{$ENDIF}

implementation

const
  Limit = 10;
{$ifdef TRACE}
procedure Trace(const S: string);
begin
  WriteLn(S);
end;
{$else}
procedure Trace(const S: string);
begin
end;
{$endif}

procedure Run(X, Y: Boolean);
begin
  {$IFDEF A}
  if X then begin
  {$ELSE}
  if Y then begin
  {$ENDIF} Trace('a');
    Trace('b');
  end;
end;

end.
