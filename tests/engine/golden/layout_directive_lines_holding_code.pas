unit DirectiveLinesHoldingCode;

interface

implementation

procedure ElseHoldsCode;
begin
{$IFDEF X}
      First;
    Second;
    {$ELSE} Other;
{$ENDIF}
end;

procedure EndifHoldsCode;
begin
{$IFDEF X}
      First;
    Second;
    {$ENDIF} Third;
  Fourth;
end;

end.
