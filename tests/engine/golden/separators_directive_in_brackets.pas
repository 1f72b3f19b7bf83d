unit DirectiveInBrackets;

interface

type
  TPages = class
  public
    [MVCProduces(
      {$IFDEF CPUX64} TMVCMediaType.TEXT_HTML {$ENDIF})]
    procedure Index;
    [MVCPath('/x'),
{$IFDEF DEBUG}
      MVCDoc('debug'),
{$ENDIF}
      MVCHttpMethod([httpGET])]
    procedure Show;
  end;

implementation

procedure TPages.Index;
begin
  Render(Format('%d',
{$IFDEF CPUX64}
    [64]
{$ELSE}
    [32]
{$ENDIF}
    ));
end;

procedure TPages.Show;
begin
end;

end.
